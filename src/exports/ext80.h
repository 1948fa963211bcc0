// Double-extended arithmetic (64-bit significand, 15-bit exponent range)
// computed with integer instructions only.
//
// The number/text conversions must give the same bits in every host, whatever
// precision, rounding mode and exception masks the host's x87 control word
// holds, and must neither read nor change that word. So they never touch the
// floating-point unit: every operation here rounds to nearest, ties to even,
// exactly as an x87 unit set to 64-bit precision would, and raises nothing.
#pragma once

#include <cstdint>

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

  // Returns the finite value sig * 2^(exp - 63); sig must have bit 63 set.
  static constexpr Ext finite(uint64_t sig, int32_t exp, bool neg = false) {
    return Ext{sig, exp, Kind::finite, neg};
  }
  // Returns a zero of the given sign.
  static constexpr Ext zero(bool neg = false) {
    return Ext{0, 0, Kind::zero, neg};
  }
  // Returns an infinity of the given sign.
  static constexpr Ext infinity(bool neg = false) {
    return Ext{0, 0, Kind::infinity, neg};
  }
  // Returns the default NaN that an invalid operation produces.
  static constexpr Ext default_nan() {
    return Ext{0xC000000000000000ull, 0, Kind::nan, true};
  }

  // Returns an unsigned integer exactly.
  static Ext from_uint(uint64_t value);
  // Returns a double, given by its bits, exactly (subnormals included).
  static Ext from_double_bits(uint64_t bits);
  // Returns the bits of the double nearest to this value (ties to even),
  // a subnormal or zero below the normal range, an infinity beyond it.
  uint64_t to_double_bits() const;

  // Returns int(x): x with its fraction dropped towards zero, as a real.
  Ext int_part() const;
  // Returns frac(x) = x - int(x).
  Ext frac_part() const;
  // Returns trunc(|x|) as an integer; |x| must be finite and below 2^64.
  uint64_t trunc_magnitude() const;

  bool is_zero() const { return kind == Kind::zero; }
  bool is_finite() const { return kind == Kind::finite; }
  bool is_infinity() const { return kind == Kind::infinity; }
  bool is_nan() const { return kind == Kind::nan; }

  // Returns the value with its sign flipped.
  Ext operator-() const {
    Ext result = *this;
    result.neg = !neg;
    return result;
  }
};

// The four operations, each rounded once to nearest, ties to even.
Ext operator+(const Ext& a, const Ext& b);
Ext operator-(const Ext& a, const Ext& b);
Ext operator*(const Ext& a, const Ext& b);
Ext operator/(const Ext& a, const Ext& b);

// Comparisons as the x87 unit makes them: zeros of both signs are equal and
// a NaN is unordered, so every comparison with it except != is false.
bool operator==(const Ext& a, const Ext& b);
bool operator!=(const Ext& a, const Ext& b);
bool operator<(const Ext& a, const Ext& b);
bool operator<=(const Ext& a, const Ext& b);
bool operator>(const Ext& a, const Ext& b);
bool operator>=(const Ext& a, const Ext& b);

}  // namespace joydrv
