// The simulated joystick source, for machines without a joystick: each query
// computes the readings of sim_joystick.h for the moment of the call and the
// joystick asked for, so two queries are two fresh samples, and it always
// succeeds.
//
// The texts come first, on their own: the version resource of the driver
// reads them from this file too (JOYDRV_ABI_BITS_TEXT from the build).
#define JOYDRV_TITLE_TEXT "Tarvik=joystick (simule)"
#define JOYDRV_DETAIL_TEXT                                                           \
  "pilote " JOYDRV_ABI_BITS_TEXT " bits pour Tarvik=joystick, joystick simule sans " \
  "materiel, par Vardoleau, 1er mars 2014"
#define JOYDRV_NUMBERED_TITLE_TEXT "Tarvik=joystick # (simule)"
#define JOYDRV_NUMBERED_DETAIL_TEXT                                                  \
  "pilote " JOYDRV_ABI_BITS_TEXT " bits pour Tarvik=joystick, joystick simule # sans " \
  "materiel, par Vardoleau, 1er mars 2014"

#ifndef RC_INVOKED
#include <windows.h>

#include "core/joystick_source.h"
#include "exports/read_exports.h"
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

}  // namespace

// Reads an axis or the hat of the moment; other channels read 0.
inline uint32_t source_read_analog(uint32_t joystick, uint32_t channel) {
  const uint64_t t = now_micros();
  if (channel < sim::kAxisCount) return sim::axis_at(joystick, static_cast<int>(channel), t);
  return channel == sim::kHatChannel ? sim::hat_at(joystick, t) : 0;
}

// Reads the button word of the moment.
inline uint32_t source_read_buttons(uint32_t joystick) {
  return sim::buttons_at(joystick, now_micros());
}

const JoystickSource kJoystickSource = {JOYDRV_TITLE_TEXT, JOYDRV_DETAIL_TEXT,
                                        JOYDRV_NUMBERED_TITLE_TEXT, JOYDRV_NUMBERED_DETAIL_TEXT};

}  // namespace joydrv

JOYDRV_READ_EXPORTS()
#endif
