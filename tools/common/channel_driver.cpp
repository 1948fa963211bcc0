#include "channel_driver.h"

#include <cstring>
#include <type_traits>

#include "tool_support.h"

namespace tools {

bool open_channel_driver(const std::string& path, const char* tool, ChannelDriver* d,
                         std::string* why) {
  const LoadedDriver loaded = open_driver(path, tool);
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

bool is_simulated(const char* title) {
  for (const char* p = text_or_empty(title); *p != '\0'; ++p)
    if (_strnicmp(p, "simul", 5) == 0) return true;
  return false;
}

WinmmAnswer ask_winmm() {
  using GetPosEx = MMRESULT(WINAPI*)(UINT, JOYINFOEX*);
  // Loaded once and kept: a driver loaded afterwards binds to this same
  // winmm, so what it says is what the driver reads.
  static const GetPosEx get = [] {
    const HMODULE winmm = LoadLibraryA("winmm.dll");
    return winmm ? export_function<GetPosEx>(winmm, "joyGetPosEx") : nullptr;
  }();
  if (get == nullptr) return {false, 0};
  JOYINFOEX info = {};
  info.dwSize = sizeof info;
  info.dwFlags = JOY_RETURNALL;
  return {true, get(JOYSTICKID1, &info)};
}

}  // namespace tools
