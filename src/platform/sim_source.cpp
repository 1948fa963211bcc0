// The simulated joystick source, for machines without a joystick: each query
// computes the readings of sim_joystick.h for the moment of the call, so two
// queries are two fresh samples, and it always succeeds.
#include <windows.h>

#include "core/joystick_source.h"
#include "platform/sim_joystick.h"

namespace joydrv {
namespace {

// Returns the microseconds since an arbitrary fixed origin.
uint64_t now_micros() {
  LARGE_INTEGER count, frequency;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  return sim::micros_of_counter(static_cast<uint64_t>(count.QuadPart),
                                static_cast<uint64_t>(frequency.QuadPart));
}

// Fills the axes, the hat and the buttons of the moment; always succeeds.
uint32_t sim_query_extended(JoyRecordEx* record) {
  const uint64_t t = now_micros();
  record->x = sim::axis_at(0, t);
  record->y = sim::axis_at(1, t);
  record->z = sim::axis_at(2, t);
  record->r = sim::axis_at(3, t);
  record->u = sim::axis_at(4, t);
  record->v = sim::axis_at(5, t);
  record->pov = sim::hat_at(t);
  record->buttons = sim::buttons_at(t);
  record->button_number = 0;
  for (uint32_t b = record->buttons; b != 0; b &= b - 1) ++record->button_number;
  return 0;
}

// Fills the button word (and X Y Z) of the moment; always succeeds.
uint32_t sim_query_basic(JoyRecord* record) {
  const uint64_t t = now_micros();
  record->x = sim::axis_at(0, t);
  record->y = sim::axis_at(1, t);
  record->z = sim::axis_at(2, t);
  record->buttons = sim::buttons_at(t);
  return 0;
}

}  // namespace

const JoystickSource kJoystickSource = {sim_query_extended, sim_query_basic};

}  // namespace joydrv
