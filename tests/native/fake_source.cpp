// The in-process fake joystick source of the native build.
#include "fake_source.h"

#include "core/joystick_source.h"

namespace fake {

Joystick joystick;
Counts counts;

void reset() {
  joystick = Joystick{};
  counts = Counts{};
}

namespace {

uint32_t read_analog(uint32_t id, uint32_t channel) {
  ++counts.extended;
  counts.last_joystick = id;
  return joystick.fail || channel >= 7 ? 0 : joystick.axes[channel];
}

uint32_t read_buttons(uint32_t id) {
  ++counts.basic;
  counts.last_joystick = id;
  return joystick.fail ? 0 : joystick.buttons;
}

}  // namespace
}  // namespace fake

namespace joydrv {
const JoystickSource kJoystickSource = {fake::read_analog,    fake::read_buttons,
                                        fake::kTitle,          fake::kDetail,
                                        fake::kNumberedTitle,  fake::kNumberedDetail};
}
