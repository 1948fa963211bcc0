// The joystick source: the two platform queries the input channels rely on.
// Core code sees only these records and this table, never <windows.h>.
#pragma once

#include <cstdint>

namespace joydrv {

// Layout of the platform's extended joystick record (52 bytes).
struct JoyRecordEx {
  uint32_t size;
  uint32_t flags;
  uint32_t x, y, z, r, u, v;
  uint32_t buttons;
  uint32_t button_number;
  uint32_t pov;
  uint32_t reserved1, reserved2;
};
static_assert(sizeof(JoyRecordEx) == 52, "extended record is 52 bytes");

// Layout of the platform's basic joystick record (16 bytes).
struct JoyRecord {
  uint32_t x, y, z;
  uint32_t buttons;
};
static_assert(sizeof(JoyRecord) == 16, "basic record is 16 bytes");

constexpr uint32_t kRecordExSize = 52;
constexpr uint32_t kReturnAll = 255;

struct JoystickSource {
  // Fills the axes and the hat of joystick 0 into a record whose size and
  // flags are already set; returns the platform's result code, which callers
  // ignore. On failure the record may be left as it was.
  uint32_t (*query_extended)(JoyRecordEx* record);
  // Fills the button word of joystick 0; returns the platform's result code,
  // which callers ignore. On failure the record may be left as it was.
  uint32_t (*query_basic)(JoyRecord* record);
};

// The source this build of the driver reads; each backend in platform/
// (or a test fake) defines it.
extern const JoystickSource kJoystickSource;

}  // namespace joydrv
