// Remembered outputs: one analog output and four relays with no hardware
// behind them; a write stores the value so that the host can read it back.
#include "abi/abi.h"
#include "core/outputs.h"

namespace joydrv {

uint16_t MEMOSA;
alignas(8) double MEMOSAD;
bool MEMOSB[channel_count(ChannelKind::Relay)];

// Stores a double in the analog output's double memory bit for bit and
// returns it as passed; only channel 0 exists.
uint64_t set_analog_bits(int32_t channel, uint64_t value) {
  if (!accepts(CoreOp::sad, channel)) return kOutputReplyBits;
  // Copied as integer bits, since an x87 load and store of the double would
  // quieten a signalling NaN and could raise in a host that unmasks
  // exceptions, and in one access, so that a reader on another thread never
  // sees half of one value and half of another.
  abi::store_whole(MEMOSAD, value);
  return value;
}

// Returns the double memory of the analog output, or the reply -777.0.
uint64_t read_back_analog_bits(int32_t channel) {
  if (!accepts(CoreOp::rsad, channel)) return kOutputReplyBits;
  return abi::load_whole(MEMOSAD);
}

}  // namespace joydrv

using namespace joydrv;

// Stores the low 16 bits of the value and returns the value as passed.
int32_t sa(int32_t channel, int32_t value) {
  if (!accepts(CoreOp::sa, channel)) return core_op(CoreOp::sa).reply;
  MEMOSA = static_cast<uint16_t>(value);
  return value;
}

// Stores the double exactly as passed and returns it.
double sad(int32_t channel, double value) {
  return abi::double_result(set_analog_bits(channel, bits_of(value)));
}

// Returns the integer memory of the analog output, 0 to 65535.
int32_t rsa(int32_t channel) {
  if (!accepts(CoreOp::rsa, channel)) return core_op(CoreOp::rsa).reply;
  return MEMOSA;
}

// Returns the double memory of the analog output.
double rsad(int32_t channel) {
  return abi::double_result(read_back_analog_bits(channel));
}

// Switches a relay on for the value 1 exactly, off for any other value, and
// returns the value as passed.
int32_t sb(int32_t channel, int32_t value) {
  if (!accepts(CoreOp::sb, channel)) return core_op(CoreOp::sb).reply;
  MEMOSB[channel] = value == 1;
  return value;
}

// Returns 1 for a relay that is on, 0 for one that is off.
int32_t rsb(int32_t channel) {
  if (!accepts(CoreOp::rsb, channel)) return core_op(CoreOp::rsb).reply;
  return MEMOSB[channel] ? 1 : 0;
}

// The name of the analog output or a relay, or the empty name for a channel
// out of range; nsad is nsa for the output's double memory.
const char* nsa(int32_t channel) { return channel_name(ChannelKind::AnalogOut, channel); }
const char* nsad(int32_t channel) { return nsa(channel); }
const char* nsb(int32_t channel) { return channel_name(ChannelKind::Relay, channel); }
