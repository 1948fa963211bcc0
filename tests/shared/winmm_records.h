// What the stand-in winmm.dll of the tests (tests/shared/fake_winmm.cpp) and
// the one of the benchmarks (bench/instant_winmm.cpp) share: filling the
// records of the two joystick queries from a reading.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>

// The extended record's analog fields in channel order: X, Y, Z, R, U, V,
// then the hat.
inline constexpr DWORD JOYINFOEX::*kAnalogFields[] = {
    &JOYINFOEX::dwXpos, &JOYINFOEX::dwYpos, &JOYINFOEX::dwZpos, &JOYINFOEX::dwRpos,
    &JOYINFOEX::dwUpos, &JOYINFOEX::dwVpos, &JOYINFOEX::dwPOV};
inline constexpr int kAnalogFieldCount = sizeof kAnalogFields / sizeof kAnalogFields[0];

// Fills the axes and the hat of an extended record from its analog fields
// in channel order.
inline void fill_axes(JOYINFOEX* info, const uint32_t axes[]) {
  for (int i = 0; i < kAnalogFieldCount; ++i) info->*kAnalogFields[i] = axes[i];
}

// Reads the axes and the hat of an extended record into its analog fields
// in channel order.
inline void read_axes(const JOYINFOEX& info, DWORD axes[]) {
  for (int i = 0; i < kAnalogFieldCount; ++i) axes[i] = info.*kAnalogFields[i];
}

// Fills a basic record: its three positions and its button word.
inline void fill_basic(JOYINFO* info, const uint32_t positions[3], uint32_t buttons) {
  info->wXpos = positions[0];
  info->wYpos = positions[1];
  info->wZpos = positions[2];
  info->wButtons = buttons;
}
