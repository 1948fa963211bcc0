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

// The same conversion, with the common case, a whole number of magnitude
// from 1 to 2^21 - 1, taken on the high word alone where the adapters call it.
inline int32_t channel_from_double(uint64_t bits, int32_t fallback) {
  const uint32_t high = static_cast<uint32_t>(bits >> 32);
  const uint32_t shift = 1023 + 20 - ((high >> 20) & 0x7FFu);  // wraps for large ones
  if (shift <= 20 && static_cast<uint32_t>(bits) == 0) {
    const uint32_t significand = (high & 0x000FFFFFu) | 0x00100000u;
    if ((significand & ((1u << shift) - 1)) == 0) {
      const uint32_t magnitude = significand >> shift;
      return static_cast<int32_t>(high >> 31 ? 0u - magnitude : magnitude);
    }
  }
  return channel_from_any_double(bits, fallback);
}

// A channel number that no operation has, for doubles with no integer value.
constexpr int32_t kNoChannel = INT32_MIN;

// Narrows a double to a single under the caller's rounding mode. Values
// that would overflow give the infinity of their sign and values below the
// normal single range are rounded to nearest in software, so the hardware
// never raises the overflow or underflow exception that a host may unmask.
uint32_t narrow_to_single(uint64_t bits);

}  // namespace joydrv
