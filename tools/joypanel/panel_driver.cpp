/*
 * Loads a driver DLL, checks its interface, and binds its exports to function pointers in a
 * Driver, through which the other functions then read. Those pointers hold only while the module
 * stays loaded, so closing resets them together with the handle. Whether a joystick answers is
 * asked of winmm directly, not of the driver.
 */
#include "panel_driver.h"

#include <mmsystem.h>

#include <cstring>

#include "tool_support.h"

namespace panel {

namespace {

// Looks up one export; the interface check has made sure it exists.
template <typename F>
void resolve(HMODULE module, const char* name, F* out) {
  *out = tools::export_function<F>(module, name);
}

}  // namespace

// On failure *d is untouched and *why holds the reason. On success *d is overwritten without
// releasing a module it already held, so close that one first.
bool open_driver(const std::string& path, Driver* d, std::string* why) {
  const tools::LoadedDriver loaded = tools::open_driver(path, "joypanel");
  if (loaded.module == nullptr) {
    *why = loaded.error;
    return false;
  }
  const std::string gap = tools::interface_gap(loaded.module);
  if (!gap.empty()) {
    // Nothing has been stored in *d yet, so the module is released here.
    FreeLibrary(loaded.module);
    *why = loaded.path + ": " + gap;
    return false;
  }
  const HMODULE module = loaded.module;
  d->module = module;
  d->path = loaded.path;
  resolve(module, "stdtitre", &d->title);
  resolve(module, "stddetail", &d->detail);
  resolve(module, "stdnea", &d->analog_name);
  resolve(module, "stdneb", &d->button_name);
  resolve(module, "stdnsad", &d->output_name);
  resolve(module, "stdnsb", &d->relay_name);
  resolve(module, "stdea", &d->read_int);
  resolve(module, "stdeb", &d->read_button);
  resolve(module, "stdrsb", &d->read_relay);
  resolve(module, "stdead", &d->read_double);
  resolve(module, "stdrsad", &d->read_output);
  resolve(module, "crsa", &d->read_output_int);
  resolve(module, "stdsb", &d->set_relay);
  resolve(module, "stdsad", &d->set_output);
  return true;
}

void close_driver(Driver* d) {
  if (d->module != nullptr) FreeLibrary(d->module);
  *d = Driver();
}

// Channels are read one after another, so the values may come from slightly different moments.
Snapshot take_snapshot(const Driver& d) {
  Snapshot s;
  for (int ch = 0; ch < kAnalogCount; ++ch) {
    s.ea[ch] = d.read_int(ch);
    s.ead[ch] = d.read_double(ch);
  }
  for (int ch = 0; ch < kButtonCount; ++ch) s.eb[ch] = d.read_button(ch);
  s.rsa = d.read_output_int(0);
  s.rsad = d.read_output(0);
  for (int ch = 0; ch < kRelayCount; ++ch) s.rsb[ch] = d.read_relay(ch);
  return s;
}

bool is_simulated(const Driver& d) {
  // Tries every position, ignoring case: "Joystick (SIMULATED)" matches at its eleventh character.
  for (const char* p = text_or_empty(d.title()); *p != '\0'; ++p)
    if (_strnicmp(p, "simul", 5) == 0) return true;
  return false;
}

bool joystick_answers() {
  using GetPosEx = MMRESULT(WINAPI*)(UINT, JOYINFOEX*);
  // Loaded once and kept: the driver then binds to this same winmm.
  static const GetPosEx get = [] {
    const HMODULE winmm = LoadLibraryA("winmm.dll");
    return winmm ? tools::export_function<GetPosEx>(winmm, "joyGetPosEx") : nullptr;
  }();
  if (get == nullptr) return false;
  JOYINFOEX info = {};
  // joyGetPosEx refuses a structure whose dwSize is not set.
  info.dwSize = sizeof info;
  info.dwFlags = JOY_RETURNALL;
  return get(JOYSTICKID1, &info) == JOYERR_NOERROR;
}

}  // namespace panel
