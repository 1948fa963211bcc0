// The remembered outputs (outputs.cpp): their state and the bit-level
// bodies of the double operations on them, shared by the exports and the
// adapters so that no double argument or result passes an x87 load. The
// operations themselves are declared, with their conventions, in joydrv32.h.
#pragma once

#include <cstdint>

#include "bits/double_bits.h"
#include "core/core_ops.h"
#include "joydrv32.h"

namespace joydrv {

// The out-of-range reply of the double output operations, as bits.
constexpr uint64_t kOutputReplyBits = double_bits_from_i32(core_op(CoreOp::sad).reply);

// The remembered outputs; zero at load, written only by sa, sad and sb.
// Each is read and written as one aligned access (MEMOSAD through
// abi::load_whole and abi::store_whole), never under a lock.
extern uint16_t MEMOSA;
alignas(8) extern double MEMOSAD;
extern bool MEMOSB[channel_count(ChannelKind::Relay)];

uint64_t set_analog_bits(int32_t channel, uint64_t value);
uint64_t read_back_analog_bits(int32_t channel);

}  // namespace joydrv
