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

void read_axes(joydrv::AxesReading* reading) {
  ++counts.extended;
  for (int i = 0; i < 7; ++i) reading->analog[i] = joystick.fail ? 0 : joystick.axes[i];
}

uint32_t read_buttons() {
  ++counts.basic;
  return joystick.fail ? 0 : joystick.buttons;
}

}  // namespace
}  // namespace fake

namespace joydrv {
const JoystickSource kJoystickSource = {fake::read_axes, fake::read_buttons, fake::kTitle,
                                        fake::kDetail};
}
