// Double-extended arithmetic (64-bit significand, 15-bit exponent range)
// computed with integer instructions only.
//
// The number/text conversions must give the same bits in every host, whatever
// precision, rounding mode and exception masks the host's x87 control word
// holds, and must neither read nor change that word. So they never touch the
// floating-point unit: every operation here rounds to nearest, ties to even,
// exactly as an x87 unit set to 64-bit precision would, and raises nothing.
//
// The operations are constexpr and defined here so that constants such as
// 1 - c are computed at compile time by the same arithmetic, and so that the
// compiler can specialise the hot multiplications and divisions by ten.
#pragma once

#include <cstdint>

#include "bits/double_bits.h"

namespace joydrv {

// An extended value. A finite non-zero value is sig * 2^(exp - 63) with bit 63
// of sig set; values below the normal range (extended denormals) are kept in
// the same normalised form after being rounded to the denormal grid.
struct Ext {
  enum class Kind : uint8_t { zero, finite, infinity, nan };

  uint64_t sig = 0;  // significand of a finite value, payload of a NaN
  int32_t exp = 0;   // unbiased binary exponent of a finite value
  Kind kind = Kind::zero;
  bool neg = false;
  // Fills the struct to 16 bytes without padding, so that the compiler copies
  // it as two whole words; overlapping partial copies stall store forwarding.
  uint16_t unused = 0;

  // Returns the finite value sig * 2^(exp - 63); sig must have bit 63 set.
  static constexpr Ext finite(uint64_t sig, int32_t exp, bool neg = false) {
    return Ext{sig, exp, Kind::finite, neg};
  }
  // Returns a zero of the given sign.
  static constexpr Ext zero(bool neg = false) { return Ext{0, 0, Kind::zero, neg}; }
  // Returns an infinity of the given sign.
  static constexpr Ext infinity(bool neg = false) { return Ext{0, 0, Kind::infinity, neg}; }
  // Returns the default NaN that an invalid operation produces.
  static constexpr Ext default_nan() { return Ext{0xC000000000000000ull, 0, Kind::nan, true}; }

  // Returns an unsigned integer exactly.
  static constexpr Ext from_uint(uint64_t value);
  // Returns a double, given by its bits, exactly (subnormals included).
  static Ext from_double_bits(uint64_t bits);
  // Returns the bits of the double nearest to this value (ties to even),
  // a subnormal or zero below the normal range, an infinity beyond it.
  uint64_t to_double_bits() const;

  // Returns int(x): x with its fraction dropped towards zero, as a real.
  constexpr Ext int_part() const;
  // Returns frac(x) = x - int(x).
  constexpr Ext frac_part() const;
  // Returns trunc(|x|) as an integer; |x| must be finite and below 2^64.
  constexpr uint64_t trunc_magnitude() const {
    return kind != Kind::finite || exp < 0 ? 0 : sig >> (63 - exp);
  }

  constexpr bool is_zero() const { return kind == Kind::zero; }
  constexpr bool is_finite() const { return kind == Kind::finite; }
  constexpr bool is_infinity() const { return kind == Kind::infinity; }
  constexpr bool is_nan() const { return kind == Kind::nan; }

  // Returns the value with its sign flipped.
  constexpr Ext operator-() const { return Ext{sig, exp, kind, !neg}; }
};

namespace ext_detail {

constexpr uint64_t kTopBit = 0x8000000000000000ull;
constexpr int32_t kMinExp = -16382;  // smallest exponent of a normal extended value
constexpr int32_t kMaxExp = 16383;   // largest exponent of a finite extended value

// A 128-bit unsigned number in two halves.
struct Wide {
  uint64_t hi;
  uint64_t lo;
};

// Counts the leading zero bits of a non-zero 64-bit number.
constexpr int leading_zeros(uint64_t x) { return __builtin_clzll(x); }

// Returns a finite non-zero double, given by its fields, exactly; a
// subnormal is normalised.
constexpr Ext finite_of_double(const DoubleFields& f) {
  if (f.biased != 0)
    return Ext::finite(kTopBit | (f.fraction << 11),
                       static_cast<int32_t>(f.biased) - kDoubleBias, f.negative);
  // A subnormal fraction * 2^-1074, normalised.
  const int shift = leading_zeros(f.fraction);
  return Ext::finite(f.fraction << shift, -1011 - shift, f.negative);
}

// Multiplies two 64-bit numbers into a 128-bit product from 32-bit halves,
// which is what a 32-bit processor offers.
constexpr Wide multiply_wide_by_halves(uint64_t a, uint64_t b) {
  const uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32;
  const uint64_t b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32),
          (middle << 32) | (p00 & 0xFFFFFFFFu)};
}

// Multiplies two 64-bit numbers into their 128-bit product: one MUL where
// the target has 128-bit integers (x86-64), the 32-bit halves otherwise.
// Both give the same product, so the texts do not depend on the target.
constexpr Wide multiply_wide(uint64_t a, uint64_t b) {
#if defined(__SIZEOF_INT128__)
  __extension__ typedef unsigned __int128 Product;
  const Product p = static_cast<Product>(a) * b;
  return {static_cast<uint64_t>(p >> 64), static_cast<uint64_t>(p)};
#else
  return multiply_wide_by_halves(a, b);
#endif
}

// Divides high:low by a divisor with bit 63 set, where high < divisor, so the
// quotient fits in 64 bits; two steps of schoolbook division in 32-bit digits.
constexpr uint64_t divide_wide(uint64_t high, uint64_t low, uint64_t divisor,
                               uint64_t& remainder) {
  const uint64_t base = 1ull << 32;
  const uint64_t d1 = divisor >> 32, d0 = divisor & 0xFFFFFFFFu;
  const uint64_t n1 = low >> 32, n0 = low & 0xFFFFFFFFu;

  // The estimate from the top digits is at most two too large.
  uint64_t q1 = high / d1;
  uint64_t rest = high - q1 * d1;
  while (q1 >= base || q1 * d0 > ((rest << 32) | n1)) {
    --q1;
    rest += d1;
    if (rest >= base) break;
  }
  // Wraps modulo 2^64 on purpose: the true partial remainder is below divisor.
  const uint64_t partial = (high << 32) + n1 - q1 * divisor;

  uint64_t q0 = partial / d1;
  rest = partial - q0 * d1;
  while (q0 >= base || q0 * d0 > ((rest << 32) | n0)) {
    --q0;
    rest += d1;
    if (rest >= base) break;
  }
  remainder = (partial << 32) + n0 - q0 * divisor;
  return (q1 << 32) + q0;
}

// Shifts x right by count bits, folding every bit shifted out into bit 0 so
// that a later rounding still sees that the dropped part was not zero.
constexpr Wide shift_right_sticky(Wide x, uint32_t count) {
  if (count == 0) return x;
  if (count < 64) {
    const uint64_t lost = x.lo << (64 - count);
    return {x.hi >> count, (x.lo >> count) | (x.hi << (64 - count)) | (lost != 0)};
  }
  if (count == 64) return {0, x.hi | (x.lo != 0)};
  if (count < 128) {
    const uint64_t lost = (x.hi << (128 - count)) | x.lo;
    return {0, (x.hi >> (count - 64)) | (lost != 0)};
  }
  return {0, (x.hi | x.lo) != 0};
}

// Rounds hi to nearest, ties to even, given the bits dropped below it in lo,
// for a value hi:lo * 2^(exp - 127); a carry out of hi moves exp one up.
// Always inlined: left to itself GCC sizes round_and_pack with this still a
// call, finds it too large to inline, and every operation then calls it.
__attribute__((always_inline)) constexpr void round_to_nearest_even(uint64_t& hi, uint64_t lo,
                                                                    int32_t& exp) {
  // Written without branches: the decision is as good as random.
  const uint64_t round_up = (static_cast<uint64_t>(lo > kTopBit) | ((lo == kTopBit) & hi)) & 1;
  hi += round_up;
  if (hi < round_up) {  // the significand overflowed: 2^64 is 2^63 one binade up
    hi = kTopBit;
    ++exp;
  }
}

// Returns the fraction remainder / divisor of a division as the dropped bits
// that rounding needs: bit 63 from one half up, bit 0 unless the fraction
// is exactly 0 or one half.
constexpr uint64_t fraction_bits(uint64_t remainder, uint64_t divisor) {
  uint64_t bits = 0;
  if (remainder != 0) {
    const uint64_t other = divisor - remainder;  // compares 2 * remainder with divisor
    bits = remainder > other ? kTopBit | 1 : (remainder == other ? kTopBit : 1);
  }
  return bits;
}

// Rounds the value hi:lo * 2^(exp - 127), hi having bit 63 set, to an extended
// value: onto the denormal grid below the normal range, to infinity above it.
constexpr Ext round_and_pack(bool neg, int32_t exp, uint64_t hi, uint64_t lo) {
  if (exp < kMinExp) {
    const int64_t distance = static_cast<int64_t>(kMinExp) - exp;
    const Wide shifted = shift_right_sticky(
        {hi, lo}, distance > 128 ? 128u : static_cast<uint32_t>(distance));
    hi = shifted.hi;
    lo = shifted.lo;
    exp = kMinExp;
  }
  round_to_nearest_even(hi, lo, exp);
  if (hi == 0) return Ext::zero(neg);
  const int shift = leading_zeros(hi);  // non-zero only for a denormal result
  hi <<= shift;
  exp -= shift;
  if (exp > kMaxExp) return Ext::infinity(neg);
  return Ext::finite(hi, exp, neg);
}

// Returns the quiet form of the first NaN among the operands.
constexpr Ext propagate_nan(const Ext& a, const Ext& b) {
  Ext nan = a.is_nan() ? a : b;
  nan.sig |= 0xC000000000000000ull;
  return nan;
}

// Compares two values: -1, 0 or 1 for less, equal or greater, 2 when unordered.
constexpr int compare(const Ext& a, const Ext& b) {
  if (a.is_nan() || b.is_nan()) return 2;
  if (a.is_zero() && b.is_zero()) return 0;
  if (a.neg != b.neg) return a.neg ? -1 : 1;
  // Same sign: order the magnitudes, zero < finite < infinity.
  int order = 0;
  if (a.kind != b.kind) {
    order = static_cast<int>(a.kind) < static_cast<int>(b.kind) ? -1 : 1;
  } else if (a.is_finite() && a.exp != b.exp) {
    order = a.exp < b.exp ? -1 : 1;
  } else if (a.is_finite() && a.sig != b.sig) {
    order = a.sig < b.sig ? -1 : 1;
  }
  return a.neg ? -order : order;
}

}  // namespace ext_detail

constexpr Ext Ext::from_uint(uint64_t value) {
  if (value == 0) return zero();
  const int shift = ext_detail::leading_zeros(value);
  return finite(value << shift, 63 - shift);
}

constexpr Ext Ext::int_part() const {
  if (kind != Kind::finite || exp >= 63) return *this;
  if (exp < 0) return zero(neg);
  return finite(sig & ~((1ull << (63 - exp)) - 1), exp, neg);
}

constexpr Ext Ext::frac_part() const {
  // x - int(x) is exact, and a zero difference is +0 under rounding to
  // nearest, even for -0 and for negative whole numbers.
  if (kind == Kind::zero) return zero();
  if (kind == Kind::nan) return *this;
  if (kind == Kind::infinity) return default_nan();  // inf - inf
  if (exp < 0) return *this;
  if (exp >= 63) return zero();
  const uint64_t fraction = sig & ((1ull << (63 - exp)) - 1);
  if (fraction == 0) return zero();
  const int shift = ext_detail::leading_zeros(fraction);
  return finite(fraction << shift, exp - shift, neg);
}

// Returns a + b, rounded once.
constexpr Ext operator+(const Ext& a, const Ext& b) {
  using namespace ext_detail;
  if (a.is_nan() || b.is_nan()) return propagate_nan(a, b);
  if (a.is_infinity()) {
    if (b.is_infinity() && a.neg != b.neg) return Ext::default_nan();
    return a;
  }
  if (b.is_infinity()) return b;
  if (a.is_zero()) return b.is_zero() ? Ext::zero(a.neg && b.neg) : b;
  if (b.is_zero()) return a;

  const bool b_larger = a.exp != b.exp ? a.exp < b.exp : a.sig < b.sig;
  const Ext& large = b_larger ? b : a;
  const Ext& small = b_larger ? a : b;
  // Exponents of finite values lie within a few tens of thousands.
  const uint32_t distance = static_cast<uint32_t>(large.exp - small.exp);
  const Wide x = {large.sig, 0};
  const Wide y = shift_right_sticky({small.sig, 0}, distance > 128 ? 128u : distance);

  if (a.neg == b.neg) {
    Wide sum = {x.hi + y.hi, y.lo};
    int32_t exp = large.exp;
    if (sum.hi < x.hi) {  // the sum reached 2^128: one binade up
      sum = shift_right_sticky(sum, 1);
      sum.hi |= kTopBit;
      ++exp;
    }
    return round_and_pack(large.neg, exp, sum.hi, sum.lo);
  }

  Wide difference = {x.hi - y.hi - (y.lo != 0), 0 - y.lo};
  if (difference.hi == 0 && difference.lo == 0) return Ext::zero();
  // Cancellation of more than one bit happens only when the operands were
  // within a factor of two, so that nothing had been shifted out: it is exact.
  int32_t exp = large.exp;
  if (difference.hi == 0) {
    difference = {difference.lo, 0};
    exp -= 64;
  }
  const int shift = leading_zeros(difference.hi);
  if (shift != 0) {
    difference = {(difference.hi << shift) | (difference.lo >> (64 - shift)),
                  difference.lo << shift};
    exp -= shift;
  }
  return round_and_pack(large.neg, exp, difference.hi, difference.lo);
}

// Returns a - b, rounded once.
constexpr Ext operator-(const Ext& a, const Ext& b) { return a + -b; }

// Returns a * b, rounded once.
constexpr Ext operator*(const Ext& a, const Ext& b) {
  using namespace ext_detail;
  if (a.is_nan() || b.is_nan()) return propagate_nan(a, b);
  const bool neg = a.neg != b.neg;
  if (a.is_infinity() || b.is_infinity()) {
    if (a.is_zero() || b.is_zero()) return Ext::default_nan();
    return Ext::infinity(neg);
  }
  if (a.is_zero() || b.is_zero()) return Ext::zero(neg);

  Wide product = multiply_wide(a.sig, b.sig);
  int32_t exp = a.exp + b.exp + 1;
  if (!(product.hi & kTopBit)) {  // the product of [1,2) and [1,2) lay below 2
    product = {(product.hi << 1) | (product.lo >> 63), product.lo << 1};
    --exp;
  }
  return round_and_pack(neg, exp, product.hi, product.lo);
}

// Returns a / b, rounded once.
constexpr Ext operator/(const Ext& a, const Ext& b) {
  using namespace ext_detail;
  if (a.is_nan() || b.is_nan()) return propagate_nan(a, b);
  const bool neg = a.neg != b.neg;
  if (a.is_infinity()) return b.is_infinity() ? Ext::default_nan() : Ext::infinity(neg);
  if (b.is_infinity()) return Ext::zero(neg);
  if (b.is_zero()) return a.is_zero() ? Ext::default_nan() : Ext::infinity(neg);
  if (a.is_zero()) return Ext::zero(neg);

  // Scale the dividend so that the quotient has exactly 64 bits.
  const bool at_least_one = a.sig >= b.sig;
  const uint64_t high = at_least_one ? a.sig >> 1 : a.sig;
  const uint64_t low = at_least_one ? a.sig << 63 : 0;
  const int32_t exp = a.exp - b.exp - (at_least_one ? 0 : 1);
  uint64_t remainder = 0;
  const uint64_t quotient = divide_wide(high, low, b.sig, remainder);
  return round_and_pack(neg, exp, quotient, fraction_bits(remainder, b.sig));
}

// Returns x * 10, rounded once: the same as x * 10 with 10 as an Ext, done
// with two shifts instead of a full product.
constexpr Ext times_ten(const Ext& x) {
  using namespace ext_detail;
  if (x.is_nan()) return propagate_nan(x, x);
  if (!x.is_finite()) return x;
  // sig * 10 = sig * 8 + sig * 2 lies in [5 * 2^64, 10 * 2^64).
  const uint64_t lo2 = x.sig << 1, lo8 = x.sig << 3;
  const uint64_t lo = lo2 + lo8;
  const uint64_t hi = (x.sig >> 63) + (x.sig >> 61) + (lo < lo8);
  const int shift = 61 - static_cast<int>(hi >> 3);  // brings the leading one to bit 127
  return round_and_pack(x.neg, x.exp + (64 - shift), (hi << shift) | (lo >> (64 - shift)),
                        lo << shift);
}

// Returns x / 10, rounded once: the same as x / 10 with 10 as an Ext, done as
// a short division of the shifted significand by the integer 10.
constexpr Ext divided_by_ten(const Ext& x) {
  using namespace ext_detail;
  if (x.is_nan()) return propagate_nan(x, x);
  if (!x.is_finite()) return x;
  // Scale by 8 or 16 so that the quotient has exactly 64 bits.
  const int shift = 4 - (x.sig >= 0xA000000000000000ull);
  const uint64_t high = x.sig >> (64 - shift), low = x.sig << shift;
  const uint64_t upper = (high << 32) | (low >> 32);
  const uint64_t lower = ((upper % 10) << 32) | (low & 0xFFFFFFFFu);
  const uint64_t quotient = ((upper / 10) << 32) + lower / 10;
  const uint64_t remainder = lower % 10;
  // Encode the fraction remainder / 10 as round bit and sticky bit.
  const uint64_t fraction_bits = (static_cast<uint64_t>(remainder >= 5) << 63) |
                                 static_cast<uint64_t>(remainder != 0 && remainder != 5);
  return round_and_pack(x.neg, x.exp - shift, quotient, fraction_bits);
}

// Comparisons as the x87 unit makes them: zeros of both signs are equal and
// a NaN is unordered, so every comparison with it except != is false.
constexpr bool operator==(const Ext& a, const Ext& b) { return ext_detail::compare(a, b) == 0; }
constexpr bool operator!=(const Ext& a, const Ext& b) { return ext_detail::compare(a, b) != 0; }
constexpr bool operator<(const Ext& a, const Ext& b) { return ext_detail::compare(a, b) == -1; }
constexpr bool operator>(const Ext& a, const Ext& b) { return ext_detail::compare(a, b) == 1; }
constexpr bool operator<=(const Ext& a, const Ext& b) {
  const int order = ext_detail::compare(a, b);
  return order == -1 || order == 0;
}
constexpr bool operator>=(const Ext& a, const Ext& b) {
  const int order = ext_detail::compare(a, b);
  return order == 1 || order == 0;
}

}  // namespace joydrv
