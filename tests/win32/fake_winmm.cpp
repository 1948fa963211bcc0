// A stand-in winmm.dll for tests: answers the two joystick queries with
// scripted values. Loaded instead of the system's through
// WINEDLLOVERRIDES=winmm=n when it lies beside the test program. This
// module defines the joystick functions that mmsystem.h declares as
// imports.
#define _WINMM_
#include <windows.h>
#include <mmsystem.h>

#include "fake_winmm.h"
#include "winmm_records.h"

namespace {
FakeJoyState g_state;
FakeJoyCounts g_counts;
}  // namespace

extern "C" {

MMRESULT WINAPI joyGetPosEx(UINT id, LPJOYINFOEX info) {
  InterlockedIncrement(reinterpret_cast<LONG*>(&g_counts.extended));
  g_counts.last_size = info->dwSize;
  g_counts.last_flags = info->dwFlags;
  if (info->dwXpos | info->dwYpos | info->dwZpos | info->dwRpos |
      info->dwUpos | info->dwVpos | info->dwPOV)
    ++g_counts.dirty_records;
  if (g_state.fail || id != 0) return JOYERR_UNPLUGGED;
  fill_axes(info, g_state.axes);
  // Fields the driver must ignore get noise.
  info->dwButtons = 0xFFFFFFFFu;
  info->dwButtonNumber = 32;
  info->dwReserved1 = info->dwReserved2 = 0xDEADBEEFu;
  return JOYERR_NOERROR;
}

MMRESULT WINAPI joyGetPos(UINT id, LPJOYINFO info) {
  InterlockedIncrement(reinterpret_cast<LONG*>(&g_counts.basic));
  if (info->wButtons) ++g_counts.dirty_records;
  if (g_state.fail || id != 0) return JOYERR_UNPLUGGED;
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
