#include "exports/ext80.h"

namespace joydrv {

using ext_detail::kTopBit;
using ext_detail::leading_zeros;

Ext Ext::from_double_bits(uint64_t bits) {
  const bool neg = (bits >> 63) != 0;
  const uint32_t biased = static_cast<uint32_t>(bits >> 52) & 0x7FFu;
  const uint64_t fraction = bits & 0x000FFFFFFFFFFFFFull;
  if (biased == 0x7FF) {
    if (fraction == 0) return infinity(neg);
    return Ext{kTopBit | (1ull << 62) | (fraction << 11), 0, Kind::nan, neg};
  }
  if (biased == 0) {
    if (fraction == 0) return zero(neg);
    // A subnormal fraction * 2^-1074, normalised.
    const int shift = leading_zeros(fraction);
    return finite(fraction << shift, -1011 - shift, neg);
  }
  return finite(kTopBit | (fraction << 11), static_cast<int32_t>(biased) - 1023, neg);
}

uint64_t Ext::to_double_bits() const {
  const uint64_t sign = neg ? kTopBit : 0;
  if (kind == Kind::zero) return sign;
  if (kind == Kind::infinity) return sign | 0x7FF0000000000000ull;
  if (kind == Kind::nan)
    return sign | 0x7FF8000000000000ull | ((sig >> 11) & 0x000FFFFFFFFFFFFFull);

  // Keep 53 significant bits in the normal range, fewer below it, so that the
  // kept bits count units of the double's last place.
  const int32_t dropped_bits = exp >= -1022 ? 11 : 11 + (-1022 - exp);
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

  if (exp < -1022) {
    // A subnormal; rounding up to 2^52 units carries into the exponent field
    // and gives the smallest normal double, which is what the bits then read.
    return sign | kept;
  }
  int32_t unbiased = exp;
  if (kept >> 53) {  // rounding carried out of the significand
    kept >>= 1;
    ++unbiased;
  }
  if (unbiased > 1023) return sign | 0x7FF0000000000000ull;
  return sign | (static_cast<uint64_t>(unbiased + 1023) << 52) |
         (kept & 0x000FFFFFFFFFFFFFull);
}

}  // namespace joydrv
