// The in-process fake joystick source of the native build.
#include "fake_source.h"

#include "core/joystick_source.h"
#include "exports/read_exports.h"

namespace fake {

Joystick joystick;
Counts counts;

// Assigning fresh objects restores every default, including last_joystick, which goes back to ~0u.
void reset() {
  joystick = Joystick{};
  counts = Counts{};
}

}  // namespace fake

namespace joydrv {

inline uint32_t source_read_analog(uint32_t id, uint32_t channel) {
  using namespace fake;
  // Counted before the failure and range tests, so a query that gives 0 still counts.
  ++counts.extended;
  counts.last_joystick = id;
  // The range test comes before the index, so a missing channel never reaches the array.
  return joystick.fail || channel >= kReadingAxes ? 0 : joystick.axes[channel];
}

inline uint32_t source_read_buttons(uint32_t id) {
  using namespace fake;
  ++counts.basic;
  counts.last_joystick = id;
  return joystick.fail ? 0 : joystick.buttons;
}

const JoystickSource kJoystickSource = {fake::kTitle, fake::kDetail, fake::kNumberedTitle,
                                        fake::kNumberedDetail};

}  // namespace joydrv

JOYDRV_READ_EXPORTS()
