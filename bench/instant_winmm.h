// The instant joystick double of the benchmarks, a stand-in winmm.dll kept
// beside joybench.exe: what its queries return and how often they ran.
#pragma once

#include <cstdint>

#include "joystick_reading.h"

// The reading both queries give, as every joystick test double holds it.
using InstantJoyReading = JoystickReading;

struct InstantJoyCounts {
  uint32_t extended;  // extended queries since the load
  uint32_t basic;     // basic queries since the load
};

// Exported by the double as instantjoy_set and instantjoy_counts (cdecl).
using InstantJoySetFn = void (*)(const InstantJoyReading* reading);
using InstantJoyCountsFn = void (*)(InstantJoyCounts* counts);
