// Joystick input channels: six axes and the hat as analog inputs, buttons 0
// to 9 as binary inputs. Every read makes exactly one query of its own.
#include "abi/abi.h"
#include "core/channels.h"
#include "core/joystick_choice.h"
#include "core/joystick_source.h"

namespace joydrv {
namespace {

// Queries the joystick once and returns the field an analog channel reads,
// or 0 for a channel that does not exist: the query comes first, so an
// out-of-range read still samples the joystick.
uint32_t query_analog_field(int32_t channel) {
  return kJoystickSource.read_analog(chosen_joystick(), static_cast<uint32_t>(channel));
}

}  // namespace

// Reads an analog input as the exact double field / 256, or the reply 777.0.
uint64_t read_analog_bits(int32_t channel) {
  const uint32_t field = query_analog_field(channel);
  if (!accepts(CoreOp::ead, channel)) return kAnalogInReplyBits;
  return double_bits_from_u32(field, 8);
}

}  // namespace joydrv

using namespace joydrv;

// Reads an analog input as field / 256 rounded down, or 777.
int32_t ea(int32_t channel) {
  const uint32_t field = query_analog_field(channel);
  if (!accepts(CoreOp::ea, channel)) return core_op(CoreOp::ea).reply;
  return static_cast<int32_t>(field >> 8);
}

// Reads an analog input as the exact double field / 256, or 777.0.
double ead(int32_t channel) {
  const uint32_t field = query_analog_field(channel);
  if (!accepts(CoreOp::ead, channel)) return abi::int_result(core_op(CoreOp::ead).reply);
  return abi::field_result(field);
}

// Reads one button as 0 or 1; channels above 9 read 0.
int32_t eb(int32_t channel) {
  const uint32_t buttons = kJoystickSource.read_buttons(chosen_joystick());
  if (!accepts(CoreOp::eb, channel)) return core_op(CoreOp::eb).reply;
  return static_cast<int32_t>((buttons >> channel) & 1u);
}

// Returns the name of an analog input, or the empty name.
const char* nea(int32_t channel) { return channel_name(ChannelKind::AnalogIn, channel); }

// Returns the name of an analog input read as a double: the same as nea.
const char* nead(int32_t channel) { return nea(channel); }

// Returns the name of a button, or the empty name.
const char* neb(int32_t channel) { return channel_name(ChannelKind::Button, channel); }
