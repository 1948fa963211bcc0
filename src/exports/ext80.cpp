#include "exports/ext80.h"

namespace joydrv {
namespace {

constexpr uint64_t kTopBit = 0x8000000000000000ull;
constexpr int32_t kMinExp = -16382;  // smallest exponent of a normal extended value
constexpr int32_t kMaxExp = 16383;   // largest exponent of a finite extended value

// A 128-bit unsigned number in two halves.
struct Wide {
  uint64_t hi;
  uint64_t lo;
};

// Counts the leading zero bits of a non-zero 64-bit number.
int leading_zeros(uint64_t x) { return __builtin_clzll(x); }

// Multiplies two 64-bit numbers into a 128-bit product from 32-bit halves.
Wide multiply_wide(uint64_t a, uint64_t b) {
  const uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32;
  const uint64_t b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32),
          (middle << 32) | (p00 & 0xFFFFFFFFu)};
}

// Divides high:low by a divisor with bit 63 set, where high < divisor, so the
// quotient fits in 64 bits; two steps of schoolbook division in 32-bit digits.
uint64_t divide_wide(uint64_t high, uint64_t low, uint64_t divisor,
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
Wide shift_right_sticky(Wide x, uint32_t count) {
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

// Rounds the value hi:lo * 2^(exp - 127), hi having bit 63 set, to an extended
// value: onto the denormal grid below the normal range, to infinity above it.
Ext round_and_pack(bool neg, int32_t exp, uint64_t hi, uint64_t lo) {
  if (exp < kMinExp) {
    const int64_t distance = static_cast<int64_t>(kMinExp) - exp;
    const Wide shifted = shift_right_sticky(
        {hi, lo}, distance > 128 ? 128u : static_cast<uint32_t>(distance));
    hi = shifted.hi;
    lo = shifted.lo;
    exp = kMinExp;
  }
  if (lo > kTopBit || (lo == kTopBit && (hi & 1))) {
    ++hi;
    if (hi == 0) {  // the significand overflowed: 2^64 is 2^63 one binade up
      hi = kTopBit;
      ++exp;
    }
  }
  if (hi == 0) return Ext::zero(neg);
  const int shift = leading_zeros(hi);  // non-zero only for a denormal result
  hi <<= shift;
  exp -= shift;
  if (exp > kMaxExp) return Ext::infinity(neg);
  return Ext::finite(hi, exp, neg);
}

// Returns the quiet form of the first NaN among the operands.
Ext propagate_nan(const Ext& a, const Ext& b) {
  Ext nan = a.is_nan() ? a : b;
  nan.sig |= 0xC000000000000000ull;
  return nan;
}

// Tells whether |a| < |b| for finite non-zero values.
bool magnitude_less(const Ext& a, const Ext& b) {
  if (a.exp != b.exp) return a.exp < b.exp;
  return a.sig < b.sig;
}

// Compares two values: -1, 0 or 1 for less, equal or greater, 2 when unordered.
int compare(const Ext& a, const Ext& b) {
  if (a.is_nan() || b.is_nan()) return 2;
  if (a.is_zero() && b.is_zero()) return 0;
  if (a.neg != b.neg) return a.neg ? -1 : 1;
  // Same sign: order the magnitudes, zero < finite < infinity.
  int order;
  if (a.kind != b.kind) {
    order = static_cast<int>(a.kind) < static_cast<int>(b.kind) ? -1 : 1;
  } else if (a.is_infinity()) {
    order = 0;
  } else if (a.exp != b.exp) {
    order = a.exp < b.exp ? -1 : 1;
  } else {
    order = a.sig == b.sig ? 0 : (a.sig < b.sig ? -1 : 1);
  }
  return a.neg ? -order : order;
}

}  // namespace

Ext Ext::from_uint(uint64_t value) {
  if (value == 0) return zero();
  const int shift = leading_zeros(value);
  return finite(value << shift, 63 - shift);
}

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

Ext Ext::int_part() const {
  if (kind != Kind::finite || exp >= 63) return *this;
  if (exp < 0) return zero(neg);
  Ext result = *this;
  result.sig &= ~((1ull << (63 - exp)) - 1);
  return result;
}

Ext Ext::frac_part() const {
  if (kind == Kind::zero || kind == Kind::nan) return *this;
  if (kind == Kind::infinity) return default_nan();  // inf - inf
  if (exp < 0) return *this;
  // x - int(x) is exact; a whole number gives +0 under rounding to nearest.
  if (exp >= 63) return zero();
  const uint64_t fraction = sig & ((1ull << (63 - exp)) - 1);
  if (fraction == 0) return zero();
  const int shift = leading_zeros(fraction);
  return finite(fraction << shift, exp - shift, neg);
}

uint64_t Ext::trunc_magnitude() const {
  if (kind != Kind::finite || exp < 0) return 0;
  return sig >> (63 - exp);
}

Ext operator+(const Ext& a, const Ext& b) {
  if (a.is_nan() || b.is_nan()) return propagate_nan(a, b);
  if (a.is_infinity()) {
    if (b.is_infinity() && a.neg != b.neg) return Ext::default_nan();
    return a;
  }
  if (b.is_infinity()) return b;
  if (a.is_zero()) return b.is_zero() ? Ext::zero(a.neg && b.neg) : b;
  if (b.is_zero()) return a;

  const bool b_larger = magnitude_less(a, b);
  const Ext& large = b_larger ? b : a;
  const Ext& small = b_larger ? a : b;
  // Exponents of finite values lie within a few tens of thousands.
  const uint32_t distance = static_cast<uint32_t>(large.exp - small.exp);
  const Wide x = {large.sig, 0};
  const Wide y = shift_right_sticky({small.sig, 0}, distance > 128 ? 128u : distance);

  if (a.neg == b.neg) {
    Wide sum = {x.hi + y.hi, x.lo + y.lo};
    bool carry = sum.hi < x.hi;
    if (sum.lo < x.lo) carry |= ++sum.hi == 0;
    int32_t exp = large.exp;
    if (carry) {  // the sum reached 2^128: one binade up
      sum = shift_right_sticky(sum, 1);
      sum.hi |= kTopBit;
      ++exp;
    }
    return round_and_pack(large.neg, exp, sum.hi, sum.lo);
  }

  Wide difference = {x.hi - y.hi - (x.lo < y.lo), x.lo - y.lo};
  if (difference.hi == 0 && difference.lo == 0) return Ext::zero();
  // Cancellation is exact whenever it removes more than one bit, because the
  // operands were then within a factor of two and nothing was shifted out.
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

Ext operator-(const Ext& a, const Ext& b) { return a + -b; }

Ext operator*(const Ext& a, const Ext& b) {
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

Ext operator/(const Ext& a, const Ext& b) {
  if (a.is_nan() || b.is_nan()) return propagate_nan(a, b);
  const bool neg = a.neg != b.neg;
  if (a.is_infinity())
    return b.is_infinity() ? Ext::default_nan() : Ext::infinity(neg);
  if (b.is_infinity()) return Ext::zero(neg);
  if (b.is_zero()) return a.is_zero() ? Ext::default_nan() : Ext::infinity(neg);
  if (a.is_zero()) return Ext::zero(neg);

  // Scale the dividend so that the quotient has exactly 64 bits.
  uint64_t high, low;
  int32_t exp;
  if (a.sig >= b.sig) {
    high = a.sig >> 1;
    low = a.sig << 63;
    exp = a.exp - b.exp;
  } else {
    high = a.sig;
    low = 0;
    exp = a.exp - b.exp - 1;
  }
  uint64_t remainder;
  const uint64_t quotient = divide_wide(high, low, b.sig, remainder);
  // Encode the fraction remainder / divisor as round bit and sticky bit.
  uint64_t fraction_bits = 0;
  if (remainder != 0) {
    const uint64_t other = b.sig - remainder;  // compares 2 * remainder with b.sig
    fraction_bits = remainder > other ? kTopBit | 1 : (remainder == other ? kTopBit : 1);
  }
  return round_and_pack(neg, exp, quotient, fraction_bits);
}

bool operator==(const Ext& a, const Ext& b) { return compare(a, b) == 0; }
bool operator!=(const Ext& a, const Ext& b) { return compare(a, b) != 0; }
bool operator<(const Ext& a, const Ext& b) { return compare(a, b) == -1; }
bool operator<=(const Ext& a, const Ext& b) {
  const int order = compare(a, b);
  return order == -1 || order == 0;
}
bool operator>(const Ext& a, const Ext& b) { return compare(a, b) == 1; }
bool operator>=(const Ext& a, const Ext& b) {
  const int order = compare(a, b);
  return order == 1 || order == 0;
}

}  // namespace joydrv
