// The scriptable joystick test double: a stand-in winmm.dll whose joystick
// queries answer with values the test sets and count how often they ran.
#pragma once

#include <cstdint>

#include "joystick_reading.h"

// The reading both queries give (the axes as the extended query gives them,
// the button word as the basic one does), and when they give it.
struct FakeJoyState : JoystickReading {
  uint32_t fail = 0;       // nonzero: queries fail and leave the record untouched
  uint32_t id = 0;         // the joystick identifier that answers; others fail
};

struct FakeJoyCounts {
  uint32_t extended;       // extended queries since the last reset
  uint32_t basic;          // basic queries since the last reset
  uint32_t last_size;      // size field the last extended query was given
  uint32_t last_flags;     // flags field the last extended query was given
  uint32_t dirty_records;  // queries whose read fields were not all zero before
  uint32_t last_extended_id;  // the identifier the last extended query asked for
  uint32_t last_basic_id;     // the identifier the last basic query asked for
};

// Exported by the fake as fakejoy_set and fakejoy_counts (cdecl).
using FakeJoySetFn = void (*)(const FakeJoyState* state);
using FakeJoyCountsFn = void (*)(FakeJoyCounts* counts, int reset);
