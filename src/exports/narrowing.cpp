// The channel conversion, and the narrowing of doubles to singles without
// floating-point exceptions.
#include "exports/channel_conversion.h"

namespace joydrv {
namespace {

// Rounds a double of magnitude below 2^-126 to the nearest single
// (subnormal or zero, or the smallest normal), ties to even.
uint32_t narrow_tiny(uint64_t bits) {
  const uint32_t sign = static_cast<uint32_t>(bits >> 32) & 0x80000000u;
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  if (exponent == 0) return sign;  // subnormal doubles are far below 2^-149
  const uint64_t significand = (bits & 0x000FFFFFFFFFFFFFull) | (1ull << 52);
  // The single subnormal unit is 2^-149; the double is significand *
  // 2^(exponent - 1075), so shift right by (-149) - (exponent - 1075).
  const int shift = 1075 - 149 - exponent;
  if (shift >= 64) return sign;
  const uint64_t kept = significand >> shift;
  const uint64_t rest = significand & ((1ull << shift) - 1);
  const uint64_t half = 1ull << (shift - 1);
  uint64_t rounded = kept;
  if (rest > half || (rest == half && (kept & 1))) ++rounded;
  return sign | static_cast<uint32_t>(rounded);  // 2^23 carries to normal
}

}  // namespace

uint32_t narrow_to_single(uint64_t bits) {
  const uint32_t sign = static_cast<uint32_t>(bits >> 32) & 0x80000000u;
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const uint64_t fraction = bits & 0x000FFFFFFFFFFFFFull;
  if (exponent == 0x7FF) {
    // Infinity, or a NaN with the top of its payload and its quiet bit, so
    // that a widened single, signalling or not, narrows back to itself. A
    // payload that lies wholly in the dropped bits gives the quiet NaN, as
    // an all-zero fraction would read as infinity.
    if (fraction == 0) return sign | 0x7F800000u;
    const uint32_t top = static_cast<uint32_t>(fraction >> 29);
    return sign | 0x7F800000u | (top != 0 ? top : 0x00400000u);
  }
  // From 2^128 - 2^103 (halfway to the next power) on, rounding to nearest
  // overflows; such values give the infinity of their sign.
  if (exponent > 1023 + 127 ||
      (exponent == 1023 + 127 && fraction >= 0x000FFFFFF0000000ull))
    return sign | 0x7F800000u;
  // Above the largest finite single but below the halfway bound, rounding
  // to nearest gives the largest single; a directed mode would overflow.
  if (exponent == 1023 + 127 && fraction > 0x000FFFFFE0000000ull)
    return sign | 0x7F7FFFFFu;
  if (exponent < 1023 - 126) return narrow_tiny(bits);
  // Exactly representable values need no rounding at all.
  if ((fraction & 0x1FFFFFFFull) == 0)
    return sign | (static_cast<uint32_t>(exponent - 1023 + 127) << 23) |
           static_cast<uint32_t>(fraction >> 29);
  // Inside the normal range the x87 store rounds by the caller's mode and
  // raises nothing but the masked precision exception.
  const Ext80Bits wide = widen_double(bits);
  uint32_t result;
  __asm__("fldt %1\n\tfstps %0" : "=m"(result) : "m"(wide));
  return result;
}

int32_t channel_from_any_double(uint64_t bits, int32_t fallback) {
  if (!has_int64_value(bits)) return fallback;
  const int32_t exponent = static_cast<int32_t>((bits >> 52) & 0x7FFu) - 1023;
  const uint64_t significand = (bits & 0x000FFFFFFFFFFFFFull) | 0x0010000000000000ull;
  uint64_t magnitude;
  if (exponent >= 52) {
    magnitude = significand << (exponent - 52);  // at most 2^63, for -2^63
  } else if (exponent >= 0 && (significand & ((1ull << (52 - exponent)) - 1)) == 0) {
    magnitude = significand >> (52 - exponent);
  } else if ((bits << 1) == 0) {
    return 0;  // either zero
  } else {
    return static_cast<int32_t>(static_cast<uint32_t>(x87_store_int64(bits)));
  }
  const uint32_t low = static_cast<uint32_t>(magnitude);
  return static_cast<int32_t>(bits >> 63 ? 0u - low : low);
}

}  // namespace joydrv
