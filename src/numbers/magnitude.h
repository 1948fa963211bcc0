// Non-negative extended values without special cases: the fast arithmetic
// of the number text's inner loops.
//
// Every value the number text forms lies deep inside the normal extended
// range and is never negative, so the operations here round to nearest, ties
// to even, exactly as Ext's do (with Ext's own rounding step), but skip the
// zeros, infinities, NaNs, signs and denormals that Ext must handle.
#pragma once

#include <cstdint>

#include "bits/double_bits.h"
#include "numbers/ext80.h"

namespace joydrv {

// A non-negative extended value: zero when sig is 0, otherwise
// sig * 2^(exp - 63) with bit 63 of sig set. Zero takes an exponent below
// every other, so that values order by exponent first.
struct Magnitude {
  uint64_t sig;
  int32_t exp;
};

constexpr int32_t kZeroExponent = -0x100000;
constexpr Magnitude kZeroMagnitude = {0, kZeroExponent};

// Returns the magnitude of a non-negative finite or zero extended value.
constexpr Magnitude magnitude_of(const Ext& x) {
  return x.is_zero() ? kZeroMagnitude : Magnitude{x.sig, x.exp};
}

// Returns the magnitude of a finite double, given by its fields, sign cleared.
constexpr Magnitude magnitude_of_double(const DoubleFields& f) {
  if (f.biased == 0 && f.fraction == 0) return kZeroMagnitude;
  const Ext x = ext_detail::finite_of_double(f);
  return {x.sig, x.exp};
}

// Tells whether a > b.
constexpr bool greater(Magnitude a, Magnitude b) {
  return a.exp != b.exp ? a.exp > b.exp : a.sig > b.sig;
}

// Returns trunc(x) as an integer; x must lie below 2^64.
constexpr uint64_t trunc_of(Magnitude x) { return x.exp < 0 ? 0 : x.sig >> (63 - x.exp); }

// Returns frac(x) = x - int(x), which is exact.
constexpr Magnitude frac_of(Magnitude x) {
  if (x.exp < 0) return x;
  if (x.exp >= 63) return kZeroMagnitude;
  const uint64_t fraction = x.sig & ((1ull << (63 - x.exp)) - 1);
  if (fraction == 0) return kZeroMagnitude;
  const int shift = ext_detail::leading_zeros(fraction);
  return {fraction << shift, x.exp - shift};
}

// Ten times a 64-bit number, rounded to nearest, ties to even, to its 64
// most significant bits, and how many low bits that dropped (0 to 4).
struct TenfoldProduct {
  uint64_t kept;
  int dropped_bits;
};

// Returns 10 * m rounded to 64 significant bits. The product is formed in
// 32-bit halves, which is what the 32-bit build handles well. The rounded
// value never reaches 2^64: the multiples of ten just below 2^65, 2^66 and
// 2^67 (2^65 - 2, 2^66 - 4, 2^67 - 8) drop only zeros.
constexpr TenfoldProduct ten_times(uint64_t m) {
#if defined(__SIZEOF_INT128__)
  // One 64-by-64 multiplication where the processor has it.
  const unsigned __int128 product = static_cast<unsigned __int128>(m) * 10;
  const uint64_t high = static_cast<uint64_t>(product >> 64);
  const uint64_t low = static_cast<uint64_t>(product);
  if (high == 0) return {low, 0};
  const int dropped_bits = 64 - __builtin_clzll(high);
  const uint64_t kept = high << (64 - dropped_bits) | low >> dropped_bits;
  const uint64_t dropped = low & ((1ull << dropped_bits) - 1);
  const uint64_t half = 1ull << (dropped_bits - 1);
  const uint64_t round_up = dropped > half || (dropped == half && (kept & 1));
  return {kept + round_up, dropped_bits};
#else
  const uint64_t low = static_cast<uint64_t>(static_cast<uint32_t>(m)) * 10;
  const uint64_t high = (m >> 32) * 10 + (low >> 32);  // 10 * m = high * 2^32 + low32
  const uint32_t low32 = static_cast<uint32_t>(low);
  const uint32_t top = static_cast<uint32_t>(high >> 32);
  if (top == 0) return {high << 32 | low32, 0};
  const int dropped_bits = 32 - __builtin_clz(top);
  const uint64_t kept = high << (32 - dropped_bits) | low32 >> dropped_bits;
  const uint32_t dropped = low32 & ((1u << dropped_bits) - 1);
  const uint32_t half = 1u << (dropped_bits - 1);
  const uint64_t round_up = dropped > half || (dropped == half && (kept & 1));
  return {kept + round_up, dropped_bits};
#endif
}

// The same for m with bit 63 set, by shifts and adds: 10 * m lies in
// [5 * 2^64, 10 * 2^64), so it drops 3 bits below 1.25 * m < 2^64 and 4
// bits above. Dropping 3, the kept part is m + m / 4 and the dropped bits
// are 2 * (m mod 4) out of 8; dropping 4, it is 5 * (m / 8) plus the share
// of 10 * (m mod 8) above its low 4 bits, which are the dropped ones.
constexpr TenfoldProduct ten_times_normalised(uint64_t m) {
  if (m < 0xCCCCCCCCCCCCCCCDull) {
    const uint64_t kept = m + (m >> 2);
    const uint32_t dropped = static_cast<uint32_t>(m & 3) * 2;
    return {kept + (dropped > 4 || (dropped == 4 && (kept & 1))), 3};
  }
  const uint32_t low_tenfold = static_cast<uint32_t>(m & 7) * 10;
  const uint64_t kept = ((m >> 3) << 2) + (m >> 3) + (low_tenfold >> 4);
  const uint32_t dropped = low_tenfold & 15;
  return {kept + (dropped > 8 || (dropped == 8 && (kept & 1))), 4};
}

// Returns x * 10, rounded once.
constexpr Magnitude times_ten(Magnitude x) {
  if (x.sig == 0) return x;
  // A normalised significand times ten has 67 or 68 bits: 3 or 4 dropped.
  const TenfoldProduct product = ten_times_normalised(x.sig);
  return {product.kept, x.exp + product.dropped_bits};
}

// Returns x / 10, rounded once, for x of at least one half.
constexpr Magnitude divided_by_ten(Magnitude x) {
  // x / 10 = (sig * 2^k / 5) * 2^(exp - 63 - k - 1): k = 3 gives a quotient
  // of exactly 64 bits unless sig >= 10/16 of 2^64, where k = 2 does. The
  // quotient is formed from sig / 5 and its remainder.
  const int k = x.sig >= 0xA000000000000000ull ? 2 : 3;
  const uint64_t fifth = x.sig / 5;
  const uint32_t remainder = static_cast<uint32_t>(x.sig) - static_cast<uint32_t>(fifth) * 5;
  // The remainder's share of the quotient, rounded: the remainder of
  // (remainder << k) / 5 is never exactly one half, and it rounds up from
  // 3, which adding 2 before the division does, in one small division.
  // The quotient stays at most 2^64 - 1, so the sum never wraps.
  const uint32_t share = ((remainder << k) + 2) / 5;
  return {(fifth << k) + share, x.exp - k - 1};
}

// Three successive divisions by ten, each rounded once as divided_by_ten
// rounds it, done as one: for x of at least one half, the same bits as
// divided_by_ten(divided_by_ten(divided_by_ten(x))).
//
// Why it is exact. A step maps a significand T to round(T * 2^k / 5) with
// k = 2 from 0xA0.. (10/16 of 2^64) and k = 3 below. Write the significand
// S = 125 q + s. If the three shifts k1, k2, k3 are known, induction on the
// steps gives T_i = 5^(3-i) q 2^(k1+..+ki) + u_i, with u_0 = s and u_i =
// round(u_(i-1) * 2^ki / 5): the first term stays a whole number, so it
// passes through every rounding unchanged. So T_3 = q 2^K + u_3, with
// K = k1 + k2 + k3, and u_3 comes from a table indexed by s.
//
// The shifts follow from S alone. Step 2 takes k = 2 exactly when T_1 is at
// least 0xA0.., which happens for S from 0xC8.. (= 0xA0.. * 5/4) on: at that
// S every division is exact, and one below it T_1 ends one short. Step 3 does
// so for S from 0xFA.. (= 0xC8.. * 5/4) on and for S below 0xA0.., as the
// significands show: below 0xA0.. the shifts are 3, 2, 2 (T_1 = 1.6 S lies
// above 0xCC.., T_2 = 1.28 S above 0xA3..); from 0xA0.. 2, 3, 2; from 0xC8..
// 2, 2, 3 (T_2 = 0.64 S below 0xA0..); from 0xFA.. 2, 2, 2. Each significand
// is a monotonic function of S between these points, so no other point
// changes a shift.
namespace magnitude_detail {

// u_3 for each of the four runs of shifts and each residue s below 125.
struct ThreeStepShares {
  uint8_t share[4][125];
  constexpr ThreeStepShares() : share() {
    const int shifts[4][3] = {{3, 2, 2}, {2, 3, 2}, {2, 2, 3}, {2, 2, 2}};
    for (int run = 0; run < 4; ++run) {
      for (uint32_t s = 0; s < 125; ++s) {
        uint32_t u = s;
        for (int i = 0; i < 3; ++i) u = ((u << shifts[run][i]) + 2) / 5;
        share[run][s] = static_cast<uint8_t>(u);
      }
    }
  }
};
constexpr ThreeStepShares kThreeStepShares;

// The inverse of 125 modulo 2^64, by Newton's iteration (each doubles the
// correct low bits; 125 is its own inverse modulo 8).
constexpr uint64_t inverse_modulo_2_64(uint64_t d) {
  uint64_t x = d;
  for (int i = 0; i < 5; ++i) x *= 2 - d * x;
  return x;
}
constexpr uint64_t kInverseOf125 = inverse_modulo_2_64(125);
static_assert(kInverseOf125 * 125 == 1, "the inverse of 125");

}  // namespace magnitude_detail

// Returns x / 10 / 10 / 10, each quotient rounded once, for x of at least
// one half.
constexpr Magnitude divided_by_thousand_stepwise(Magnitude x) {
  const uint64_t sig = x.sig;
#if defined(__SIZEOF_INT128__)
  const uint64_t q = sig / 125;  // one multiplication by the inverse
  const uint32_t s = static_cast<uint32_t>(sig - q * 125);
#else
  // 2^32 = 46 modulo 125: the residue from the two halves' residues, then
  // the quotient by the exact division (sig - s) / 125 modulo 2^64, with no
  // 64-bit division.
  const uint32_t high = static_cast<uint32_t>(sig >> 32), low = static_cast<uint32_t>(sig);
  const uint32_t s = ((high % 125) * 46 + low % 125) % 125;
  const uint64_t q = (sig - s) * magnitude_detail::kInverseOf125;
#endif
  const int run = (sig >= 0xA000000000000000ull) + (sig >= 0xC800000000000000ull) +
                  (sig >= 0xFA00000000000000ull);
  const int shift = run == 3 ? 6 : 7;
  return {(q << shift) + magnitude_detail::kThreeStepShares.share[run][s], x.exp - shift - 3};
}

// Returns a + b, rounded once.
constexpr Magnitude add(Magnitude a, Magnitude b) {
  if (b.sig == 0) return a;
  if (a.sig == 0) return b;
  if (a.exp < b.exp) {
    const Magnitude larger = b;
    b = a;
    a = larger;
  }
  const uint32_t distance = static_cast<uint32_t>(a.exp - b.exp);
  const ext_detail::Wide aligned =
      ext_detail::shift_right_sticky({b.sig, 0}, distance > 128 ? 128u : distance);
  uint64_t hi = a.sig + aligned.hi;
  uint64_t lo = aligned.lo;
  int32_t exp = a.exp;
  if (hi < a.sig) {  // the sum reached 2^64: one binade up, the shifted-out bit kept sticky
    lo = (lo >> 1) | (hi << 63) | (lo & 1);
    hi = (hi >> 1) | ext_detail::kTopBit;
    ++exp;
  }
  ext_detail::round_to_nearest_even(hi, lo, exp);
  return {hi, exp};
}

// Returns a * b, rounded once.
constexpr Magnitude multiply(Magnitude a, Magnitude b) {
  if (a.sig == 0 || b.sig == 0) return kZeroMagnitude;
  ext_detail::Wide product = ext_detail::multiply_wide(a.sig, b.sig);
  int32_t exp = a.exp + b.exp + 1;
  if (!(product.hi & ext_detail::kTopBit)) {  // the product of [1,2) and [1,2) lay below 2
    product = {(product.hi << 1) | (product.lo >> 63), product.lo << 1};
    --exp;
  }
  ext_detail::round_to_nearest_even(product.hi, product.lo, exp);
  return {product.hi, exp};
}

}  // namespace joydrv
