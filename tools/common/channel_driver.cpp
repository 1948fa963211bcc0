#include "channel_driver.h"

#include <cstring>

#include "tool_support.h"

namespace tools {

bool open_channel_driver(const std::string& path, const char* tool, ChannelDriver* d,
                         std::string* why) {
  const LoadedDriver loaded = open_driver(path, tool);
  if (loaded.module == nullptr) {
    *why = loaded.error;
    return false;
  }
  const std::string gap = interface_gap(loaded.module);
  if (!gap.empty()) {
    FreeLibrary(loaded.module);
    *why = loaded.path + ": " + gap;
    return false;
  }
  // Every export is there: the interface check above found them all.
  const HMODULE m = loaded.module;
  d->module = m;
  d->path = loaded.path;
  d->title = export_function<StdText>(m, "stdtitre");
  d->detail = export_function<StdText>(m, "stddetail");
  d->analog_name = export_function<StdName>(m, "stdnea");
  d->button_name = export_function<StdName>(m, "stdneb");
  d->output_name = export_function<StdName>(m, "stdnsad");
  d->relay_name = export_function<StdName>(m, "stdnsb");
  d->read_int = export_function<StdInt>(m, "stdea");
  d->read_button = export_function<StdInt>(m, "stdeb");
  d->read_relay = export_function<StdInt>(m, "stdrsb");
  d->read_double = export_function<StdDbl>(m, "stdead");
  d->read_output = export_function<StdDbl>(m, "stdrsad");
  d->read_output_int = export_function<CInt>(m, "crsa");
  d->set_relay = export_function<StdIntInt>(m, "stdsb");
  d->set_output = export_function<StdIntDbl>(m, "stdsad");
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
