// Shared state and bit-level bodies of the core operations; the operations
// themselves are declared, with their conventions, in joydrv32.h.
#pragma once

#include <cstdint>

#include "joydrv32.h"

namespace joydrv {

constexpr int32_t kAnalogInReply = 777;
constexpr int32_t kOutputReply = -777;
constexpr uint64_t kAnalogInReplyBits = 0x4088480000000000ull;  // 777.0
constexpr uint64_t kOutputReplyBits = 0xC088480000000000ull;    // -777.0

// The remembered outputs; zero at load, written only by sa, sad and sb.
extern uint16_t MEMOSA;
extern double MEMOSAD;
extern bool MEMOSB[4];

// The shared empty name given for channels that do not exist.
extern const char kEmptyName[];

// Bit-level forms of the double core operations, shared by the exports and
// the adapters so that no double argument or result passes an x87 load.
uint64_t read_analog_bits(int32_t channel);
uint64_t set_analog_bits(int32_t channel, uint64_t value);
uint64_t read_back_analog_bits(int32_t channel);

}  // namespace joydrv
