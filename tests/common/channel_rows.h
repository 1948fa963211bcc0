// Named rows of the channel behaviour, shared by the native channel test
// (tests/native/channels_test.cpp, over the in-process fake source) and the
// Wine core test (tests/shared/core_test.cpp, the shipped DLL over the
// stand-in winmm): both hold the core to the same expected values. The
// values are written out here, not taken from core/core_ops.h, so that a
// wrong entry in the driver's tables shows.
#pragma once

#include <climits>
#include <cstdint>

#include "core/core_ops.h"

namespace rows {

using joydrv::CoreOp;

// An analog field and what ea and ead read from it: the field / 256.
struct Scaling {
  uint32_t field;
  int32_t ea;   // rounded down
  double ead;   // exact
};
inline constexpr Scaling kScaling[] = {
    {0, 0, 0.0},
    {255, 0, 0.99609375},
    {256, 1, 1.0},
    {32767, 127, 127.99609375},
    {32768, 128, 128.0},
    {65535, 255, 255.99609375},
    {65536, 256, 256.0},
    {4294967295u, 16777215, 16777215.99609375},
    {27000, 105, 105.46875},
    // The hat goes through the same scaling, not into an angle.
    {9000, 35, 35.15625},
    {18000, 70, 70.3125},
    {35900, 140, 140.234375},
};

// A button word, a channel and what eb reads: bit n as 0 or 1, never the
// bit's weight; 0 for a button that does not exist.
struct Button {
  uint32_t word;
  int32_t channel;
  int32_t pressed;
};
inline constexpr Button kButtons[] = {
    {0x0201, 0, 1},          {0x0201, 1, 0},          {0x0201, 8, 0},
    {0x0201, 9, 1},          {0x0008, 3, 1},          {0xFC00, 0, 0},
    {0xFC00, 9, 0},          {0xFC00, 10, 0},         {0xFFFF, 10, 0},
    {0xFFFFFFFF, 10, 0},     {0xFFFFFFFF, -1, 0},     {0xFFFFFFFF, INT_MAX, 0},
};

// Channels that do not exist, per kind: the first past the last, and the
// integers a host's arithmetic wraps to.
inline constexpr int32_t kMissingAnalogIn[] = {7, 10, -1, INT_MAX, INT_MIN};
inline constexpr int32_t kMissingButton[] = {10, -1, INT_MAX, INT_MIN};
inline constexpr int32_t kMissingAnalogOut[] = {1, -1, INT_MAX, INT_MIN};
inline constexpr int32_t kMissingRelay[] = {4, -1, INT_MAX, INT_MIN};
static_assert(kMissingAnalogIn[0] == joydrv::channel_count(joydrv::ChannelKind::AnalogIn));
static_assert(kMissingButton[0] == joydrv::channel_count(joydrv::ChannelKind::Button));
static_assert(kMissingAnalogOut[0] == joydrv::channel_count(joydrv::ChannelKind::AnalogOut));
static_assert(kMissingRelay[0] == joydrv::channel_count(joydrv::ChannelKind::Relay));

// A value written to an output and what its read-back gives afterwards.
struct Store {
  int32_t value;
  int32_t stored;
};
// sa keeps the low 16 bits, as an unsigned number.
inline constexpr Store kAnalogIntegerStores[] = {
    {300, 300}, {-1, 65535}, {65536, 0}, {INT_MIN, 0}, {-777, 65535 - 776}};
// sb switches a relay on for 1 only; the last row leaves it on.
inline constexpr Store kRelayStores[] = {
    {1, 1}, {2, 0}, {1, 1}, {-1, 0}, {0, 0}, {INT_MIN, 0}, {1, 1}};

// A name query, a channel and the name it gives; every missing channel
// gets the one shared empty name.
struct Name {
  CoreOp op;
  int32_t channel;
  const char* name;
};
inline constexpr Name kNames[] = {
    {CoreOp::nea, 0, "joystick X"},   {CoreOp::nea, 1, "joystick Y"},
    {CoreOp::nea, 2, "joystick Z"},   {CoreOp::nea, 3, "joystick R"},
    {CoreOp::nea, 4, "joystick U"},   {CoreOp::nea, 5, "joystick V"},
    {CoreOp::nea, 6, "joystick POV"}, {CoreOp::nead, 0, "joystick X"},
    {CoreOp::nead, 6, "joystick POV"}, {CoreOp::neb, 0, "bouton 0"},
    {CoreOp::neb, 1, "bouton 1"},     {CoreOp::neb, 2, "bouton 2"},
    {CoreOp::neb, 3, "bouton 3"},     {CoreOp::neb, 4, "bouton 4"},
    {CoreOp::neb, 5, "bouton 5"},     {CoreOp::neb, 6, "bouton 6"},
    {CoreOp::neb, 7, "bouton 7"},     {CoreOp::neb, 8, "bouton 8"},
    {CoreOp::neb, 9, "bouton 9"},     {CoreOp::nsa, 0, "SA fictive"},
    {CoreOp::nsad, 0, "SA fictive"},  {CoreOp::nsb, 0, "relais A"},
    {CoreOp::nsb, 1, "relais B"},     {CoreOp::nsb, 2, "relais C"},
    {CoreOp::nsb, 3, "relais D"},     {CoreOp::nea, 7, ""},
    {CoreOp::nead, 7, ""},            {CoreOp::neb, 10, ""},
    {CoreOp::nsa, 1, ""},             {CoreOp::nsad, 1, ""},
    {CoreOp::nsb, 4, ""},
};

}  // namespace rows
