// A stand-in winmm.dll for tests: answers the two joystick queries with
// scripted values. Loaded instead of the system's through
// WINEDLLOVERRIDES=winmm=n when it lies beside the test program. This
// module defines the joystick functions that mmsystem.h declares as
// imports.
#define _WINMM_
#include <windows.h>
#include <mmsystem.h>

#include <cstdlib>

#include "fake_winmm.h"
#include "winmm_records.h"

namespace {
FakeJoyState g_state;
FakeJoyCounts g_counts;

// Takes the first readings from FAKEJOY_READINGS, so that a program run in
// a process of its own (a tool under test) sees known values: "fail", or
// the seven axis fields (X Y Z R U V hat) and the button word, in decimal,
// optionally followed by the identifier that answers (0 if not given).
void read_environment() {
  char text[256];
  const DWORD length = GetEnvironmentVariableA("FAKEJOY_READINGS", text, sizeof text);
  if (length == 0 || length >= sizeof text) return;
  if (lstrcmpA(text, "fail") == 0) {
    g_state.fail = 1;
    return;
  }
  char* p = text;
  for (uint32_t& axis : g_state.axes) axis = std::strtoul(p, &p, 10);
  g_state.buttons = std::strtoul(p, &p, 10);
  g_state.id = std::strtoul(p, &p, 10);
}
}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) read_environment();
  return TRUE;
}

MMRESULT WINAPI joyGetPosEx(UINT id, LPJOYINFOEX info) {
  InterlockedIncrement(reinterpret_cast<LONG*>(&g_counts.extended));
  g_counts.last_size = info->dwSize;
  g_counts.last_flags = info->dwFlags;
  g_counts.last_extended_id = id;
  if (info->dwXpos | info->dwYpos | info->dwZpos | info->dwRpos |
      info->dwUpos | info->dwVpos | info->dwPOV)
    ++g_counts.dirty_records;
  if (g_state.fail || id != g_state.id) return JOYERR_UNPLUGGED;
  fill_axes(info, g_state.axes);
  // Fields the driver must ignore get noise.
  info->dwButtons = 0xFFFFFFFFu;
  info->dwButtonNumber = 32;
  info->dwReserved1 = info->dwReserved2 = 0xDEADBEEFu;
  return JOYERR_NOERROR;
}

MMRESULT WINAPI joyGetPos(UINT id, LPJOYINFO info) {
  InterlockedIncrement(reinterpret_cast<LONG*>(&g_counts.basic));
  g_counts.last_basic_id = id;
  if (info->wButtons) ++g_counts.dirty_records;
  if (g_state.fail || id != g_state.id) return JOYERR_UNPLUGGED;
  // The positions the driver must ignore get noise.
  static const uint32_t kNoise[3] = {0x5555, 0x5555, 0x5555};
  fill_basic(info, kNoise, g_state.buttons);
  return JOYERR_NOERROR;
}

void fakejoy_set(const FakeJoyState* state) { g_state = *state; }

void fakejoy_counts(FakeJoyCounts* counts, int reset) {
  *counts = g_counts;
  if (reset) g_counts = FakeJoyCounts{};
}

}  // extern "C"
