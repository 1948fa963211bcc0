#include "numbers/ext80.h"

namespace joydrv {

using ext_detail::kTopBit;

namespace {

// The bits of +infinity, the quiet bit of a NaN, and the exponents of the
// smallest and the largest normal double.
constexpr uint64_t kInfinityBits = static_cast<uint64_t>(kDoubleMaxBiased) << 52;
constexpr uint64_t kQuietBit = 1ull << 51;
constexpr int32_t kDoubleMinExp = 1 - kDoubleBias;
constexpr int32_t kDoubleMaxExp = kDoubleBias;

}  // namespace

Ext Ext::from_double_bits(uint64_t bits) {
  const DoubleFields f = decode_double(bits);
  if (f.biased == kDoubleMaxBiased) {
    if (f.fraction == 0) return infinity(f.negative);
    return Ext{kTopBit | (1ull << 62) | (f.fraction << 11), 0, Kind::nan, f.negative};
  }
  if (f.biased == 0 && f.fraction == 0) return zero(f.negative);
  return ext_detail::finite_of_double(f);
}

uint64_t Ext::to_double_bits() const {
  const uint64_t sign = neg ? kDoubleSignBit : 0;
  if (kind == Kind::zero) return sign;
  if (kind == Kind::infinity) return sign | kInfinityBits;
  if (kind == Kind::nan)
    return sign | kInfinityBits | kQuietBit | ((sig >> 11) & kDoubleFractionMask);

  // Keep 53 significant bits in the normal range, fewer below it, so that the
  // kept bits count units of the double's last place.
  const int32_t dropped_bits = exp >= kDoubleMinExp ? 11 : 11 + (kDoubleMinExp - exp);
  if (dropped_bits > 64) return sign;  // below half the smallest subnormal
  uint64_t kept, rest, half;
  if (dropped_bits == 64) {
    kept = 0;
    rest = sig;
    half = kTopBit;
  } else {
    kept = sig >> dropped_bits;
    rest = sig & ((1ull << dropped_bits) - 1);
    half = 1ull << (dropped_bits - 1);
  }
  if (rest > half || (rest == half && (kept & 1))) ++kept;

  if (exp < kDoubleMinExp) {
    // A subnormal; rounding up to 2^52 units carries into the exponent field
    // and gives the smallest normal double, which is what the bits then read.
    return sign | kept;
  }
  int32_t unbiased = exp;
  if (kept >> 53) {  // rounding carried out of the significand
    kept >>= 1;
    ++unbiased;
  }
  if (unbiased > kDoubleMaxExp) return sign | kInfinityBits;
  return sign | (static_cast<uint64_t>(unbiased + kDoubleBias) << 52) |
         (kept & kDoubleFractionMask);
}

}  // namespace joydrv
