// The rule by which a double becomes a channel number, and the narrowing
// of doubles to singles, both under the calling thread's rounding mode.
#pragma once

#include <cstdint>

#include "bits/double_bits.h"

namespace joydrv {

// Tells whether a double has a 64-bit integer value: finite and of
// magnitude below 2^63, or -2^63 itself.
constexpr bool has_int64_value(uint64_t bits) {
  return decode_double(bits).biased < kDoubleBias + 63 || bits == 0xC3E0000000000000ull;
}

// Converts a double to a channel number: the 64-bit integer rounded by the
// caller's rounding mode, then its low 32 bits. A double with no such
// integer value (NaN, infinity, 2^63 or more) never reaches the hardware
// conversion, whose invalid-operation exception a host may have unmasked;
// it gives fallback, which the adapters choose so that the core operation
// answers with its out-of-range reply. A whole double converts to itself
// under every rounding mode and raises nothing, so it is converted on its
// bits; only a double with a fraction goes through the hardware.
int32_t channel_from_any_double(uint64_t bits, int32_t fallback);

// The same conversion of the double with the words low and high, with the
// common case, a whole number of magnitude from 1 to 2^21 - 1, taken on the
// high word alone where the adapters call it, and either zero inline.
// Taking the two words apart keeps GCC from holding the double as a 64-bit
// pair, for which it saves two registers that the common path never uses.
inline int32_t channel_from_words(uint32_t low, uint32_t high, int32_t fallback) {
  const uint32_t shift = 1023 + 20 - ((high >> 20) & 0x7FFu);  // wraps for large ones
  if (__builtin_expect(shift <= 20 && low == 0, 1)) {
    const uint32_t significand = (high & 0x000FFFFFu) | 0x00100000u;
    if (__builtin_expect((significand & ((1u << shift) - 1)) == 0, 1)) {
      const uint32_t magnitude = significand >> shift;
      return static_cast<int32_t>(high >> 31 ? 0u - magnitude : magnitude);
    }
    // The low word is known to be zero here: passing the high word alone
    // keeps the low word from living through the common path.
    return channel_from_any_double(static_cast<uint64_t>(high) << 32, fallback);
  }
  if ((low | (high << 1)) == 0) return 0;  // either zero
  return channel_from_any_double(static_cast<uint64_t>(high) << 32 | low, fallback);
}

// The same conversion of a double given by its bits.
inline int32_t channel_from_double(uint64_t bits, int32_t fallback) {
  return channel_from_words(static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32),
                            fallback);
}

// A channel number that no operation has, for doubles with no integer value.
constexpr int32_t kNoChannel = INT32_MIN;

// Narrows a double to a single under the caller's rounding mode. Values
// that would overflow give the infinity of their sign and values below the
// normal single range are rounded to nearest in software, so the hardware
// never raises the overflow or underflow exception that a host may unmask.
uint32_t narrow_to_single(uint64_t bits);

}  // namespace joydrv
