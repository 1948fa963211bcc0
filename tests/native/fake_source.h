// An in-process joystick source for the native unit tests: a backend like
// any other, whose readings the tests set and whose queries they count.
#pragma once

#include <cstdint>

#include "joystick_reading.h"

namespace fake {

struct Joystick : JoystickReading {
  bool fail = false;  // queries fail and read as zero
};

struct Counts {
  int extended = 0;  // axis queries
  int basic = 0;     // button queries
  uint32_t last_joystick = ~0u;  // the joystick the last query asked for
};

extern Joystick joystick;
extern Counts counts;

// The texts the fake source identifies its driver with.
inline constexpr char kTitle[] = "fake joystick";
inline constexpr char kDetail[] = "in-process joystick source of the native tests";
inline constexpr char kNumberedTitle[] = "fake joystick #";
inline constexpr char kNumberedDetail[] = "in-process joystick # of the native tests";

// Resets the joystick and the counts.
void reset();

}  // namespace fake
