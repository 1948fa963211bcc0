// The joystick source: what the input channels read, as neutral readings,
// and the texts that identify the driver built on it. Core code sees only
// this table, never <windows.h>; each backend in platform/ (or a test fake)
// defines kJoystickSource, and a driver links exactly one.
#pragma once

#include <cstdint>

#include "core/core_ops.h"

namespace joydrv {

// The analog inputs of one query, in channel order: the axes X Y Z R U V,
// then the hat.
struct AxesReading {
  uint32_t analog[channel_count(ChannelKind::AnalogIn)];
};

struct JoystickSource {
  // Reads the axes and the hat of joystick 0 with exactly one query of the
  // platform; a query that fails reads as all zero, the same on every call.
  void (*read_axes)(AxesReading* reading);
  // Reads the button word of joystick 0 with exactly one query of the
  // platform (bit n set: button n pressed); a query that fails reads as 0.
  uint32_t (*read_buttons)();
  // The driver's title and detail texts: static, ASCII, never changing.
  const char* title;
  const char* detail;
};

extern const JoystickSource kJoystickSource;

}  // namespace joydrv
