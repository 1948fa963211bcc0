// An instant stand-in winmm.dll for the benchmarks: each joystick query
// checks its record, copies a fixed reading into it and counts itself, with
// no lock, no system call and no wait, so that a benchmark of a read sees
// the driver's own cost and not the platform's.
// This module defines the joystick functions that mmsystem.h declares as
// imports.
#define _WINMM_
#include <windows.h>
#include <mmsystem.h>

#include "instant_winmm.h"
#include "../tests/shared/winmm_records.h"

static_assert(kAnalogFieldCount == kReadingAxes, "one record field per analog input");

namespace {

// The reading every query returns: axes X Y Z R U V, hat, buttons.
InstantJoyReading g_reading = {{0x8000, 0x4000, 0x7FFF, 0x0100, 0xFFFF, 0x0001, 0x4650}, 0x0208};
InstantJoyCounts g_counts;

}  // namespace

extern "C" {

// Fills the axes, hat and buttons of joystick 0 from the fixed reading.
MMRESULT WINAPI joyGetPosEx(UINT id, LPJOYINFOEX info) {
  ++g_counts.extended;
  if (id != 0 || info->dwSize != sizeof(JOYINFOEX)) return JOYERR_PARMS;
  fill_axes(info, g_reading.axes);
  info->dwButtons = g_reading.buttons;
  info->dwButtonNumber = 2;
  return JOYERR_NOERROR;
}

// Fills the basic record of joystick 0 from the fixed reading.
MMRESULT WINAPI joyGetPos(UINT id, LPJOYINFO info) {
  ++g_counts.basic;
  if (id != 0) return JOYERR_PARMS;
  fill_basic(info, g_reading.axes, g_reading.buttons);
  return JOYERR_NOERROR;
}

// Replaces the reading that the queries return.
void instantjoy_set(const InstantJoyReading* reading) { g_reading = *reading; }

// Copies the query counts.
void instantjoy_counts(InstantJoyCounts* counts) { *counts = g_counts; }

}  // extern "C"
