// An in-process joystick source for the native unit tests.
#pragma once

#include <cstdint>

namespace fake {

struct Joystick {
  uint32_t axes[7] = {};  // X, Y, Z, R, U, V, hat
  uint32_t buttons = 0;
  bool fail = false;      // queries fail and leave the record untouched
};

struct Counts {
  int extended = 0;
  int basic = 0;
  uint32_t last_size = 0, last_flags = 0;
  int dirty_records = 0;  // records whose read fields were not zero before
};

extern Joystick joystick;
extern Counts counts;

// Resets the joystick and the counts.
void reset();

}  // namespace fake
