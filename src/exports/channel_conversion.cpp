// The channel conversion, and the narrowing of doubles to singles without
// floating-point exceptions.
#include "abi/abi.h"
#include "exports/channel_conversion.h"

namespace joydrv {
namespace {

// Rounds a double of magnitude below 2^-126 to the nearest single
// (subnormal or zero, or the smallest normal), ties to even.
uint32_t narrow_tiny(uint64_t bits) {
  const DoubleFields d = decode_double(bits);
  const uint32_t sign = d.negative ? 0x80000000u : 0;
  if (d.biased == 0) return sign;  // subnormal doubles are far below 2^-149
  const uint64_t significand = d.fraction | (1ull << 52);
  // The single subnormal unit is 2^-149; the double is significand *
  // 2^(exponent - 1075), so shift right by (-149) - (exponent - 1075).
  const int shift = 1075 - 149 - static_cast<int>(d.biased);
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
  const DoubleFields d = decode_double(bits);
  const uint32_t sign = d.negative ? 0x80000000u : 0;
  const int exponent = static_cast<int>(d.biased);
  if (d.biased == kDoubleMaxBiased) {
    // Infinity, or a NaN with the top of its payload and its quiet bit, so
    // that a widened single, signalling or not, narrows back to itself. A
    // payload that lies wholly in the dropped bits gives the quiet NaN, as
    // an all-zero fraction would read as infinity.
    if (d.fraction == 0) return sign | 0x7F800000u;
    const uint32_t top = static_cast<uint32_t>(d.fraction >> 29);
    return sign | 0x7F800000u | (top != 0 ? top : 0x00400000u);
  }
  // From 2^128 - 2^103 (halfway to the next power) on, rounding to nearest
  // overflows; such values give the infinity of their sign.
  if (exponent > kDoubleBias + 127 ||
      (exponent == kDoubleBias + 127 && d.fraction >= 0x000FFFFFF0000000ull))
    return sign | 0x7F800000u;
  // Above the largest finite single but below the halfway bound, rounding
  // to nearest gives the largest single; a directed mode would overflow.
  if (exponent == kDoubleBias + 127 && d.fraction > 0x000FFFFFE0000000ull)
    return sign | 0x7F7FFFFFu;
  if (exponent < kDoubleBias - 126) return narrow_tiny(bits);
  // Exactly representable values need no rounding at all.
  if ((d.fraction & 0x1FFFFFFFull) == 0)
    return sign | (static_cast<uint32_t>(exponent - kDoubleBias + kSingleBias) << 23) |
           static_cast<uint32_t>(d.fraction >> 29);
  // Inside the normal range the hardware rounds by the caller's mode.
  return abi::narrow_in_range(bits);
}

int32_t channel_from_any_double(uint64_t bits, int32_t fallback) {
  if (!has_int64_value(bits)) return fallback;
  const DoubleFields d = decode_double(bits);
  const int32_t exponent = static_cast<int32_t>(d.biased) - kDoubleBias;
  const uint64_t significand = d.fraction | 0x0010000000000000ull;
  uint64_t magnitude;
  if (exponent >= 52) {
    magnitude = significand << (exponent - 52);  // at most 2^63, for -2^63
  } else if (exponent >= 0 && (significand & ((1ull << (52 - exponent)) - 1)) == 0) {
    magnitude = significand >> (52 - exponent);
  } else if ((bits << 1) == 0) {
    return 0;  // either zero
  } else {
    return static_cast<int32_t>(static_cast<uint32_t>(abi::round_to_int64(bits)));
  }
  const uint32_t low = static_cast<uint32_t>(magnitude);
  return static_cast<int32_t>(d.negative ? 0u - low : low);
}

}  // namespace joydrv
