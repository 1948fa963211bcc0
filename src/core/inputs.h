// The joystick inputs' bit-level read, shared by the exports and the
// adapters so that no double result passes an x87 load. The inputs' names
// are in inputs.cpp; the read itself is defined with each joystick source
// (exports/read_exports.h), so that it compiles into the source's reads.
#pragma once

#include <cstdint>

#include "bits/double_bits.h"
#include "core/core_ops.h"
#include "joydrv32.h"

namespace joydrv {

// The out-of-range reply of the double read, as bits.
constexpr uint64_t kAnalogInReplyBits = double_bits_from_i32(core_op(CoreOp::ead).reply);

uint64_t read_analog_bits(int32_t channel);

}  // namespace joydrv
