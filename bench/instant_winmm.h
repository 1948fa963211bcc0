// The instant joystick double of the benchmarks, a stand-in winmm.dll kept
// beside joybench.exe: what its queries return and how often they ran.
#pragma once

#include <cstdint>

struct InstantJoyReading {
  uint32_t axes[7];  // X, Y, Z, R, U, V, hat
  uint32_t buttons;  // button word
};

struct InstantJoyCounts {
  uint32_t extended;  // extended queries since the load
  uint32_t basic;     // basic queries since the load
};

// Exported by the double as instantjoy_set and instantjoy_counts (cdecl).
using InstantJoySetFn = void (*)(const InstantJoyReading* reading);
using InstantJoyCountsFn = void (*)(InstantJoyCounts* counts);
