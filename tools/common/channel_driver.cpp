#include "channel_driver.h"

#include <cstring>
#include <type_traits>

#include "joysticks.h"
#include "tool_support.h"

namespace tools {

bool bind_channel_driver(const LoadedDriver& loaded, ChannelDriver* d, std::string* why) {
  if (loaded.module == nullptr) {
    *why = loaded.error;
    return false;
  }
  // The exports the tools call, in the order they first call them; the
  // first one missing is the one a refusal names.
  const HMODULE m = loaded.module;
  const char* first_missing = nullptr;
  const auto bind = [m, &first_missing](auto* out, const char* name) {
    *out = export_function<std::remove_reference_t<decltype(*out)>>(m, name);
    if (*out == nullptr && first_missing == nullptr) first_missing = name;
  };
  bind(&d->title, "stdtitre");
  bind(&d->detail, "stddetail");
  bind(&d->analog_name, "stdnea");
  bind(&d->button_name, "stdneb");
  bind(&d->output_name, "stdnsad");
  bind(&d->relay_name, "stdnsb");
  bind(&d->read_int, "stdea");
  bind(&d->read_button, "stdeb");
  bind(&d->read_relay, "stdrsb");
  bind(&d->read_double, "stdead");
  bind(&d->read_output, "stdrsad");
  bind(&d->read_output_int, "crsa");
  bind(&d->set_relay, "stdsb");
  bind(&d->set_output, "stdsad");
  bind(&d->set_output_int, "stdsa");
  // A driver of this interface exports every name, not only these.
  const std::string gap = interface_gap(m, first_missing);
  if (!gap.empty()) {
    FreeLibrary(m);
    *d = ChannelDriver();
    *why = loaded.path + ": " + gap;
    return false;
  }
  d->module = m;
  d->path = loaded.path;
  return true;
}

void close_channel_driver(ChannelDriver* d) {
  if (d->module != nullptr) FreeLibrary(d->module);
  *d = ChannelDriver();
}

Snapshot take_snapshot(const ChannelDriver& d) {
  Snapshot s;
  for (int32_t ch = 0; ch < kAnalogCount; ++ch) {
    s.ea[ch] = d.read_int(ch);
    s.ead[ch] = d.read_double(ch);
  }
  for (int32_t ch = 0; ch < kButtonCount; ++ch) s.eb[ch] = d.read_button(ch);
  s.rsa = d.read_output_int(0);
  s.rsad = d.read_output(0);
  for (int32_t ch = 0; ch < kRelayCount; ++ch) s.rsb[ch] = d.read_relay(ch);
  return s;
}

std::string hat_direction(double ead) {
  static const char* const kDirections[] = {"up",   "up-right",  "right", "down-right",
                                            "down", "down-left", "left",  "up-left"};
  // The hat reports hundredths of a degree clockwise from forward; anything
  // from a full turn on (65535 on winmm) means centred.
  const double hundredths = ead * 256.0;
  if (!(hundredths >= 0.0 && hundredths < 36000.0)) return "centred";
  const double degrees = hundredths / 100.0;
  const int sector = static_cast<int>((degrees + 22.5) / 45.0) % 8;
  return format("%s %.2f deg", kDirections[sector], degrees);
}

bool is_simulated(const char* title) {
  for (const char* p = text_or_empty(title); *p != '\0'; ++p)
    if (_strnicmp(p, "simul", 5) == 0) return true;
  return false;
}

WinmmAnswer ask_winmm(uint32_t id) {
  bool available = false;
  const MMRESULT code = ask_joystick(id, &available);
  return {available, code};
}

}  // namespace tools
