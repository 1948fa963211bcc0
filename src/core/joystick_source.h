// The joystick source: what the input channels read, as neutral readings,
// and the texts that identify the driver built on it. Core code sees only
// this table, never <windows.h>; each backend in platform/ (or a test fake)
// defines kJoystickSource, and a driver links exactly one.
#pragma once

#include <cstdint>

#include "core/core_ops.h"

namespace joydrv {

struct JoystickSource {
  // Reads analog input `channel` of joystick `joystick` (a winmm identifier,
  // 0 to 15; channel 0 to 5: the axes X Y Z R U V, 6: the hat) with exactly
  // one query of the platform, made for every channel; a channel of 7 or
  // more reads 0, and so does any channel when the query fails, the same on
  // every call.
  uint32_t (*read_analog)(uint32_t joystick, uint32_t channel);
  // Reads the button word of joystick `joystick` with exactly one query of
  // the platform (bit n set: button n pressed); a query that fails reads 0.
  uint32_t (*read_buttons)(uint32_t joystick);
  // The driver's title and detail texts under its own name: static, ASCII,
  // never changing.
  const char* title;
  const char* detail;
  // The texts of a copy that reads a joystick its name gives: the same
  // texts with the one '#' replaced by the joystick's number when loaded.
  const char* numbered_title;
  const char* numbered_detail;
};

extern const JoystickSource kJoystickSource;

}  // namespace joydrv
