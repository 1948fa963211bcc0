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

uint32_t query_extended(joydrv::JoyRecordEx* r) {
  ++counts.extended;
  counts.last_size = r->size;
  counts.last_flags = r->flags;
  if (r->x | r->y | r->z | r->r | r->u | r->v | r->pov) ++counts.dirty_records;
  if (joystick.fail) return 167;
  r->x = joystick.axes[0];
  r->y = joystick.axes[1];
  r->z = joystick.axes[2];
  r->r = joystick.axes[3];
  r->u = joystick.axes[4];
  r->v = joystick.axes[5];
  r->pov = joystick.axes[6];
  r->buttons = 0xFFFFFFFFu;  // ignored by the driver
  return 0;
}

uint32_t query_basic(joydrv::JoyRecord* r) {
  ++counts.basic;
  if (r->buttons) ++counts.dirty_records;
  if (joystick.fail) return 167;
  r->buttons = joystick.buttons;
  return 0;
}

}  // namespace
}  // namespace fake

namespace joydrv {
const JoystickSource kJoystickSource = {fake::query_extended, fake::query_basic};
}
