// One reading of a joystick as every joystick test double holds it: the
// analog fields in channel order (X, Y, Z, R, U, V, then the hat, one per
// analog input) and the button word.
#pragma once

#include <cstdint>

#include "core/core_ops.h"

inline constexpr uint32_t kReadingAxes = joydrv::channel_count(joydrv::ChannelKind::AnalogIn);

struct JoystickReading {
  uint32_t axes[kReadingAxes] = {};
  uint32_t buttons = 0;
};
