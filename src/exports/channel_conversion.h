// The rule by which a double becomes a channel number, and the narrowing
// of doubles to singles, both under the calling thread's x87 state.
#pragma once

#include <cstdint>

#include "core/x87.h"

namespace joydrv {

// Tells whether a double has a 64-bit integer value reachable by the x87
// integer store: finite and of magnitude below 2^63, or -2^63 itself.
inline bool has_int64_value(uint64_t bits) {
  const uint32_t exponent = static_cast<uint32_t>(bits >> 52) & 0x7FFu;
  return exponent < 1023 + 63 || bits == 0xC3E0000000000000ull;
}

// Stores the exact value of a double as a 64-bit integer with the x87
// integer store, rounding by the calling thread's rounding mode. The value
// is loaded from the 80-bit format so that a subnormal raises nothing; the
// caller has checked has_int64_value, so the store cannot be invalid.
inline int64_t x87_store_int64(uint64_t bits) {
  const Ext80Bits wide = widen_double(bits);
  int64_t result;
  __asm__("fldt %1\n\tfistpll %0" : "=m"(result) : "m"(wide));
  return result;
}

// Converts a double to a channel number: the 64-bit integer store under
// the caller's rounding mode, then its low 32 bits. A double with no such
// integer value (NaN, infinity, 2^63 or more) never reaches the store,
// whose invalid-operation exception a host may have unmasked; it gives
// fallback, which the adapters choose so that the core operation answers
// with its out-of-range reply. A whole double stores as itself under every
// rounding mode and raises nothing, so it is converted on its bits; only a
// double with a fraction goes through the x87 store.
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
// normal single range are rounded to nearest in software, so the x87 store
// never raises the overflow or underflow exception that a host may unmask.
uint32_t narrow_to_single(uint64_t bits);

}  // namespace joydrv
