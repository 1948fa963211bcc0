// The simulated joystick's readings as pure functions of time: every axis
// sweeps up and down over 0..65535 at a rate of its own, the hat steps round
// its four directions and centre, and one button lights after another.
// Every joystick identifier moves differently (a copy of the simulated
// driver named for joystick 1 beside one for joystick 0 shows two sticks).
// Integer arithmetic only, so every build and every caller sees the same
// values for the same instant.
#pragma once

#include <cstdint>

#include "core/core_ops.h"

namespace joydrv {
namespace sim {

constexpr uint32_t kAxisTop = 65535;

// The analog inputs are the axes X Y Z R U V, then the hat.
constexpr uint32_t kHatChannel = channel_count(ChannelKind::AnalogIn) - 1;
constexpr uint32_t kAxisCount = kHatChannel;

// Full up-and-down periods of the axes X Y Z R U V, in microseconds; even,
// so the turning point falls on a whole microsecond.
constexpr uint64_t kAxisPeriodUs[kAxisCount] = {4000000, 5200000, 6600000,
                                                3400000, 8200000, 10600000};

// The hat's positions in hundredths of a degree, then centred.
constexpr uint32_t kHatSteps[5] = {0, 9000, 18000, 27000, 65535};
constexpr uint64_t kHatStepUs = 1000000;

constexpr uint32_t kButtonCount = channel_count(ChannelKind::Button);
constexpr uint64_t kButtonStepUs = 300000;

// Returns a triangle wave over 0..kAxisTop: 0 at the start of each period,
// kAxisTop at its middle, continuous across the period boundary.
inline uint32_t triangle(uint64_t micros, uint64_t period) {
  const uint64_t half = period / 2;
  const uint64_t phase = micros % period;
  const uint64_t rise = phase < half ? phase : period - phase;
  return static_cast<uint32_t>(rise * kAxisTop / half);
}

// Each joystick's clock runs this far ahead of the one before it; an odd
// joystick also mirrors its axes, turns its hat the other way and walks its
// buttons downwards.
constexpr uint64_t kJoystickLeadUs = 1300000;

// Returns the instant a joystick shows at the clock's `micros`.
inline uint64_t joystick_clock(uint32_t joystick, uint64_t micros) {
  return micros + joystick * kJoystickLeadUs;
}

// Returns an axis (X Y Z R U V, 0 to kAxisCount - 1) of a joystick at this instant.
inline uint32_t axis_at(uint32_t joystick, int axis, uint64_t micros) {
  const uint32_t rise = triangle(joystick_clock(joystick, micros), kAxisPeriodUs[axis]);
  return joystick % 2 ? kAxisTop - rise : rise;
}

// Returns the hat position of a joystick at this instant.
inline uint32_t hat_at(uint32_t joystick, uint64_t micros) {
  const uint64_t step = (joystick_clock(joystick, micros) / kHatStepUs) % 5;
  return kHatSteps[joystick % 2 ? 4 - step : step];
}

// Returns the button word of a joystick at this instant: a single pressed
// button that walks from the first button to the last (the last to the
// first on an odd joystick) and starts over.
inline uint32_t buttons_at(uint32_t joystick, uint64_t micros) {
  const uint64_t step = (joystick_clock(joystick, micros) / kButtonStepUs) % kButtonCount;
  return 1u << (joystick % 2 ? kButtonCount - 1 - step : step);
}

// Turns a performance counter reading into microseconds without overflow
// for counters of any frequency and any uptime.
inline uint64_t micros_of_counter(uint64_t count, uint64_t frequency) {
  return count / frequency * 1000000 + count % frequency * 1000000 / frequency;
}

}  // namespace sim
}  // namespace joydrv
