// What the stand-in winmm.dll of the tests (tests/win32/fake_winmm.cpp) and
// the one of the benchmarks (bench/instant_winmm.cpp) share: filling the
// records of the two joystick queries from a reading.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>

// Fills the axes and the hat of an extended record from seven fields in
// channel order: X, Y, Z, R, U, V, hat.
inline void fill_axes(JOYINFOEX* info, const uint32_t axes[7]) {
  info->dwXpos = axes[0];
  info->dwYpos = axes[1];
  info->dwZpos = axes[2];
  info->dwRpos = axes[3];
  info->dwUpos = axes[4];
  info->dwVpos = axes[5];
  info->dwPOV = axes[6];
}

// Fills a basic record: its three positions and its button word.
inline void fill_basic(JOYINFO* info, const uint32_t positions[3], uint32_t buttons) {
  info->wXpos = positions[0];
  info->wYpos = positions[1];
  info->wZpos = positions[2];
  info->wButtons = buttons;
}
