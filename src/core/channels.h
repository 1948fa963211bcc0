// Shared state and bit-level bodies of the core operations; the operations
// themselves are declared, with their conventions, in joydrv32.h.
#pragma once

#include <cstdint>

#include "core/core_ops.h"
#include "bits/double_bits.h"
#include "joydrv32.h"

namespace joydrv {

// The out-of-range replies of the double operations, as bits.
constexpr uint64_t kAnalogInReplyBits = double_bits_from_i32(core_op(CoreOp::ead).reply);
constexpr uint64_t kOutputReplyBits = double_bits_from_i32(core_op(CoreOp::sad).reply);

// The remembered outputs; zero at load, written only by sa, sad and sb.
// Each is read and written as one aligned access (MEMOSAD through
// abi::load_whole and abi::store_whole), never under a lock.
extern uint16_t MEMOSA;
alignas(8) extern double MEMOSAD;
extern bool MEMOSB[channel_count(ChannelKind::Relay)];

// Bit-level forms of the double core operations, shared by the exports and
// the adapters so that no double argument or result passes an x87 load.
uint64_t read_analog_bits(int32_t channel);
uint64_t set_analog_bits(int32_t channel, uint64_t value);
uint64_t read_back_analog_bits(int32_t channel);

}  // namespace joydrv
