#include "numbers/numtext.h"

#include "bits/double_bits.h"
#include "numbers/ext80.h"
#include "numbers/magnitude.h"

namespace joydrv {
namespace {

constexpr int kDigitBudget = 15;     // the width less exponent field, sign and point
constexpr int kExponentDigits = 3;   // a double's decimal exponent lies within +-324
constexpr int kMaxTextLength = 255;  // longer texts read as 0

// The longest text written is the finite layout: the sign, the first digit,
// the point, the other digits, "E", the exponent's sign and its digits. It
// and the longest word fill exactly the number text's length, so every
// buffer of kNumberTextSize holds them with their terminating zero.
static_assert(1 + 1 + 1 + (kDigitBudget - 1) + 1 + 1 + kExponentDigits == kNumberTextLength,
              "the finite layout is a number text's length");
static_assert(sizeof "-Inf" - 1 <= kNumberTextLength, "the words fit a number text");

// Exponent digits stop accumulating here. Any power of ten beyond 10^4932 is
// already infinite in extended precision, so every exponent above the bound
// gives the same result as its exact value would.
constexpr int32_t kExponentBound = 100000;

constexpr Ext kOne = Ext::finite(0x8000000000000000ull, 0);
constexpr Ext kHalf = Ext::finite(0x8000000000000000ull, -1);
// The extended values nearest to 2.2204460493e-16 and to one tenth.
constexpr Ext kTolerance = Ext::finite(0x800000000C4D485Bull, -52);
constexpr Ext kTenth = Ext::finite(0xCCCCCCCCCCCCCCCDull, -4);

// The powers 10^0 to 10^511 as repeated multiplication by 10 in extended
// precision forms them, computed at compile time. The first 28 are exact.
// The table reaches every power a double's number text needs, so reading
// one takes no loop.
constexpr int kTabledPowers = 512;
struct PowersOfTen {
  Ext power[kTabledPowers];
  constexpr PowersOfTen() : power() {
    power[0] = kOne;
    for (int k = 1; k < kTabledPowers; ++k) power[k] = times_ten(power[k - 1]);
  }
};
constexpr PowersOfTen kPowersOfTen;

// Returns 10^count as repeated multiplication by 10 in extended precision
// forms it, stopping once it has become infinite (10^4933 and beyond).
Ext power_of_ten(int32_t count) {
  if (count < kTabledPowers) return kPowersOfTen.power[count];
  Ext power = kPowersOfTen.power[kTabledPowers - 1];
  for (int32_t k = kTabledPowers - 1; k < count && !power.is_infinity(); ++k)
    power = times_ten(power);
  return power;
}

// For each tabled power, the inverse of its significand that a division by
// an invariant divisor works with: floor((2^128 - 1) / sig) - 2^64, which is
// the quotient of (2^64 - 1 - sig) * 2^64 + 2^64 - 1 by sig.
struct PowerInverses {
  uint64_t inverse[kTabledPowers];
  constexpr PowerInverses() : inverse() {
    for (int k = 0; k < kTabledPowers; ++k) {
      const uint64_t sig = kPowersOfTen.power[k].sig;
      uint64_t remainder = 0;
      inverse[k] = ext_detail::divide_wide(~sig, ~0ull, sig, remainder);
    }
  }
};
constexpr PowerInverses kPowerInverses;

// Returns value / 10^count for a finite non-zero value, rounded once, as
// value / power_of_ten(count) gives it. For a tabled power the 128-by-64-bit
// division of the significands uses the power's inverse (Moller and
// Granlund's division by an invariant integer: one product and at most two
// corrections give the exact quotient and remainder), which the 32-bit
// build does far faster than two long divisions.
Ext divided_by_power_of_ten(const Ext& value, int32_t count) {
  if (count >= kTabledPowers) return value / power_of_ten(count);
  const Ext& power = kPowersOfTen.power[count];
  const uint64_t divisor = power.sig;
  // Step 1: scale the dividend so that the quotient has exactly 64 bits;
  // its high half stays below the divisor.
  const bool at_least_one = value.sig >= divisor;
  const uint64_t high = at_least_one ? value.sig >> 1 : value.sig;
  const uint64_t low = at_least_one ? value.sig << 63 : 0;
  const int32_t exp = value.exp - power.exp - (at_least_one ? 0 : 1);
  // Step 2: the estimate inverse * high + (high + 1) * 2^64 + low, whose
  // high half is the quotient or one more than it.
  const ext_detail::Wide product = ext_detail::multiply_wide(kPowerInverses.inverse[count], high);
  const uint64_t estimate_low = product.lo + low;
  uint64_t quotient = product.hi + high + 1 + (estimate_low < low);
  // Step 3: the remainder modulo 2^64 tells which correction applies.
  uint64_t remainder = low - quotient * divisor;
  if (remainder > estimate_low) {
    --quotient;
    remainder += divisor;
  }
  if (remainder >= divisor) {
    ++quotient;
    remainder -= divisor;
  }
  // Step 4: round the quotient with the fraction remainder / divisor.
  return ext_detail::round_and_pack(value.neg, exp, quotient,
                                    ext_detail::fraction_bits(remainder, divisor));
}

// The rounding terms h = 0.5 / 10^B for every remaining budget B.
struct RoundingTerms {
  Ext h[kDigitBudget + 1];
  constexpr RoundingTerms() : h() {
    for (int b = 0; b <= kDigitBudget; ++b) h[b] = kHalf / kPowersOfTen.power[b];
  }
};
constexpr RoundingTerms kRoundingTerms;

// The bounds 1 - c and 0.1 - c, each one extended subtraction.
constexpr Ext kOneMinusTolerance = kOne - kTolerance;
constexpr Ext kTenthMinusTolerance = kTenth - kTolerance;
// c exceeds 2^-52 by only about 5e-27, so 1 - c rounds to 1 - 2^-52 itself:
// the second-largest double below one is not greater than it and takes the
// path of the values below one.
static_assert(kOneMinusTolerance.sig == 0xFFFFFFFFFFFFF000ull && kOneMinusTolerance.exp == -1,
              "1 - c is 1 - 2^-52");

// The same terms as magnitudes, for the inner loops.
constexpr Magnitude kToleranceMagnitude = magnitude_of(kTolerance);
constexpr Magnitude kOneMinusToleranceMagnitude = magnitude_of(kOneMinusTolerance);
constexpr Magnitude kTenthMinusToleranceMagnitude = magnitude_of(kTenthMinusTolerance);

// The three quotients by ten in one step agree with three single steps
// around every point where a shift changes and at both ends of the binade,
// where an error in the shifts or in the table would show first.
constexpr bool three_steps_agree_around(uint64_t point) {
  for (int64_t offset = -40; offset <= 40; ++offset) {
    const uint64_t sig = point + static_cast<uint64_t>(offset);
    if (sig < 0x8000000000000000ull) continue;
    const Magnitude x = {sig, 1000};
    const Magnitude single = divided_by_ten(divided_by_ten(divided_by_ten(x)));
    const Magnitude block = divided_by_thousand_stepwise(x);
    if (single.sig != block.sig || single.exp != block.exp) return false;
  }
  return true;
}
static_assert(three_steps_agree_around(0x8000000000000000ull) &&
                  three_steps_agree_around(0xA000000000000000ull) &&
                  three_steps_agree_around(0xC800000000000000ull) &&
                  three_steps_agree_around(0xFA00000000000000ull) &&
                  three_steps_agree_around(0xFFFFFFFFFFFFFFD7ull),
              "three quotients by ten in one step");

// The digit row of a number text: a placeholder digit, then the digits found.
// Digits are kept as they come, a 10 among them, and a carry is added where
// it arises; settle() then moves each excess of ten into the digit before,
// from the back, which gives the row that carrying at once over the nines
// would. Before that no position holds more than 10 + 1 + 1.
struct DigitRow {
  uint8_t digit[1 + kDigitBudget] = {};
  int count = 1;

  // Adds one to the last digit, or to the placeholder when it stands alone.
  void carry_into_last() { ++digit[count - 1]; }
  // Appends a digit from 0 to 10.
  void append(uint64_t value) { digit[count++] = static_cast<uint8_t>(value); }
  // Carries every digit of ten or more into the digit before it.
  void settle() {
    for (int i = count - 1; i > 0; --i) {
      if (digit[i] >= 10) {
        digit[i] = static_cast<uint8_t>(digit[i] - 10);
        ++digit[i - 1];
      }
    }
  }
};

// Appends count digits of a d below one as step 6 forms them: d := frac(d)
// * 10 when d > 1, otherwise d := d * 10, each product rounded to 64
// significant bits, and trunc(d) appended. d is held as m * 2^-s with m not
// normalised, so that its fraction is m masked. A product drops bits, and s
// falls by as many, only while s is above 60; once it is 60 or below, every
// fraction below one times ten stays below 10 * 2^60 < 2^64 and is exact, so
// the remaining digits are those of the fixed-point number m * 2^-60.
void append_fraction_digits(DigitRow& row, Magnitude d, int count) {
  uint64_t m = d.sig;
  int s = d.sig == 0 ? 60 : 63 - d.exp;  // at least 64 for a nonzero d below one
  int i = 0;
  for (; i < count && s > 60; ++i) {
    // Below 2^s, m is its own fraction; d of exactly one is kept whole.
    if (s < 64 && m != 1ull << s) m &= (1ull << s) - 1;
    const TenfoldProduct product = ten_times(m);
    m = product.kept;
    s -= product.dropped_bits;  // never below 60: m was below 2^s or d below one
    row.append(s >= 64 ? 0 : m >> s);
  }
  if (i == count) return;
  constexpr uint64_t kOneAt60 = 1ull << 60;
  m <<= 60 - s;  // d < 10, so m stays below 10 * 2^60
  for (; i < count; ++i) {
    if (m != kOneAt60) m &= kOneAt60 - 1;
    m *= 10;
    row.append(m >> 60);
  }
}

// Writes a word right-aligned in the 22 characters, and the terminating zero.
void write_word(const char* word, int length, char out[kNumberTextSize]) {
  const int blanks = kNumberTextLength - length;
  for (int i = 0; i < blanks; ++i) out[i] = ' ';
  for (int i = 0; i < length; ++i) out[blanks + i] = word[i];
  out[kNumberTextLength] = '\0';
}

// Tells whether a byte is one of the digits "0" to "9".
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// The value v of the digits read so far. It is held as an exact integer for
// as long as v * 10 + digit cannot leave 64 bits, which is what extended
// arithmetic gives there as well, and as a rounded extended value after that.
class DigitAccumulator {
 public:
  // Takes in one digit as v := v * 10 + digit.
  void take(unsigned digit) {
    if (!rounded_) {
      if (exact_ <= (UINT64_MAX - 9) / 10) {
        exact_ = exact_ * 10 + digit;
        return;
      }
      value_ = Ext::from_uint(exact_);
      rounded_ = true;
    }
    value_ = times_ten(value_) + Ext::from_uint(digit);
  }
  // Returns v.
  Ext value() const { return rounded_ ? value_ : Ext::from_uint(exact_); }

 private:
  uint64_t exact_ = 0;
  Ext value_;
  bool rounded_ = false;
};

// Finds the digits of a finite double's number text into the row, settled,
// and returns its decimal exponent (steps 2 to 7), in extended precision as
// the fixed procedure does.
int decimal_digits(const DoubleFields& fields, DigitRow& row) {
  // Step 2: the sign is left to the layout; the work is on the magnitude.
  Magnitude d = magnitude_of_double(fields);

  int budget = kDigitBudget;
  int e = 0;
  bool had_integer_part = false;
  bool budget_spent = false;

  // Step 3: the integer part, from the terms d, d/10, d/100, ...
  if (greater(d, kOneMinusToleranceMagnitude)) {
    had_integer_part = true;
    // Only the sixteen most significant terms are ever turned into digits,
    // so term t_k is kept at (k - 1) mod 16.
    // While a term is at least 2^67 > 10^20, the terms three steps on and
    // sixteen after those are all still at least one, so the next three are
    // neither kept nor the last: they are formed in one go, with the same
    // bits as three single steps.
    Magnitude terms[16];
    Magnitude t = d;
    int n = 1;
    for (; t.exp >= 67; n += 3) t = divided_by_thousand_stepwise(t);
    terms[(n - 1) & 15] = t;
    for (t = divided_by_ten(t); greater(t, kOneMinusToleranceMagnitude); t = divided_by_ten(t))
      terms[n++ & 15] = t;
    e = n - 1;

    // The digit of term k is trunc(t_k - 10 * int(t_k+1)). The kept terms
    // lie below 10^16 < 2^54, and each but t_n is at least 9.99, so the
    // product and the difference are exact: the digit is the whole part of
    // t_k less ten times that of t_k+1, or 0 where the difference lies in
    // (-1, 0); a 10 carries.
    auto digit_of_term = [&](int k) -> uint64_t {
      const uint64_t whole = trunc_of(terms[(k - 1) & 15]);
      if (k == n) return whole;
      const uint64_t subtracted = 10 * trunc_of(terms[k & 15]);
      return whole >= subtracted ? whole - subtracted : 0;
    };
    int k = n;
    for (; budget > 0 && k >= 1; --k, --budget) row.append(digit_of_term(k));
    if (k >= 1) {
      // More than fifteen integer digits: the next one rounds the last.
      if (digit_of_term(k) >= 5) row.carry_into_last();
      budget_spent = true;
    }
    d = frac_of(d);
  }

  // Step 4: leading zeros of a value below one.
  if (!had_integer_part && d.sig != 0) {
    while (greater(kTenthMinusToleranceMagnitude, d)) {
      d = times_ten(d);
      --e;
    }
    --e;
  }

  if (!budget_spent) {
    // Step 5: round at the last digit, with the tolerance c applied first.
    const Magnitude h = magnitude_of(kRoundingTerms.h[budget]);
    d = add(d, multiply(kToleranceMagnitude, d));
    if (!greater(h, d)) d = add(d, h);
    if (d.exp == 0) {  // int(d) = 1: d lies in [1, 2)
      row.carry_into_last();
      d = frac_of(d);
    }

    // Step 6: the remaining digits. A d of exactly one takes the plain
    // multiplication, and the 10 it gives carries into the digit before.
    append_fraction_digits(row, d, budget);
  }

  // Step 7: a carry that reached the placeholder means the value rounded up
  // to the next power of ten, one decimal exponent higher.
  row.settle();
  if (row.digit[0] != 0) ++e;
  return e;
}

// Lays out the sign, the digit row and the decimal exponent e as the 22
// characters of a number text, and the terminating zero (step 8).
void write_decimal(bool negative, int e, const DigitRow& row, char out[kNumberTextSize]) {
  // Step 8: sign, digits, exponent.
  char* p = out;
  *p++ = negative ? '-' : ' ';
  // A carry that reached the placeholder, a value rounded up to the next
  // power of ten, is written as 1 and fourteen zeros, so that the text
  // keeps its 22 characters.
  if (row.digit[0] != 0) {
    *p++ = static_cast<char>('0' + row.digit[0]);
    *p++ = '.';
    for (int i = 1; i < kDigitBudget; ++i) *p++ = '0';
  } else {
    *p++ = static_cast<char>('0' + row.digit[1]);
    *p++ = '.';
    for (int i = 2; i <= kDigitBudget; ++i) *p++ = static_cast<char>('0' + row.digit[i]);
  }
  *p++ = 'E';
  *p++ = e < 0 ? '-' : '+';
  const int magnitude = e < 0 ? -e : e;  // at most 324 for a double
  *p++ = static_cast<char>('0' + magnitude / 100);
  *p++ = static_cast<char>('0' + magnitude / 10 % 10);
  *p++ = static_cast<char>('0' + magnitude % 10);
  *p = '\0';
}

}  // namespace

void CHAINEDENOMBRE(uint64_t double_bits, char out[kNumberTextSize]) {
  // Step 1: an infinity or a NaN is written as its word.
  const DoubleFields fields = decode_double(double_bits);
  if (fields.biased == kDoubleMaxBiased) {
    if (fields.fraction != 0)
      write_word("Nan", 3, out);
    else
      write_word(fields.negative ? "-Inf" : "+Inf", 4, out);
    return;
  }
  DigitRow row;
  const int e = decimal_digits(fields, row);
  write_decimal(fields.negative, e, row, out);
}

uint64_t NOMBREDECHAINE(const char* text) {
  if (text == nullptr) return 0;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);

  // Step 1: a text of more than 255 characters reads as 0. Its length is
  // known after 256 bytes, and no byte past those is read.
  int length = 0;
  while (length <= kMaxTextLength && s[length] != 0) ++length;
  if (length > kMaxTextLength) return 0;
  // From here the terminating zero at s[length] stops every scan below.
  int pos = 0;

  // Step 2: tabs and blanks in front.
  while (s[pos] == ' ' || s[pos] == '\t') ++pos;

  // Step 3: an optional sign.
  const bool negative = s[pos] == '-';
  if (s[pos] == '+' || s[pos] == '-') ++pos;

  // Step 4: digits before the point.
  DigitAccumulator v;
  int digit_count = 0;
  for (; is_digit(s[pos]); ++pos, ++digit_count) v.take(s[pos] - '0');

  // Step 5: digits after the point, counted in f.
  int32_t f = 0;
  if (s[pos] == '.') {
    for (++pos; is_digit(s[pos]); ++pos, ++f) v.take(s[pos] - '0');
    digit_count += f;
  }

  // Step 6: no digit at all.
  if (digit_count == 0) return 0;

  // Step 7: an optional exponent, which needs at least one digit.
  int32_t x = 0;
  if (s[pos] == 'E' || s[pos] == 'e') {
    ++pos;
    const bool exponent_negative = s[pos] == '-';
    if (s[pos] == '+' || s[pos] == '-') ++pos;
    if (!is_digit(s[pos])) return 0;
    for (; is_digit(s[pos]); ++pos) {
      x = x * 10 + (s[pos] - '0');
      if (x > kExponentBound) x = kExponentBound;
    }
    if (exponent_negative) x = -x;
  }

  // Step 8: nothing may follow.
  if (pos != length) return 0;

  // Step 9: apply the sign and scale by the power of ten. A zero v stays a
  // zero of the text's sign even where the power has become infinite, rather
  // than turning into the NaN of 0 * infinity.
  Ext value = v.value();
  if (value.is_zero()) return negative ? kDoubleSignBit : 0;
  value.neg = negative;
  const int32_t n = x - f;
  value = n >= 0 ? value * power_of_ten(n) : divided_by_power_of_ten(value, -n);
  return value.to_double_bits();
}

}  // namespace joydrv
