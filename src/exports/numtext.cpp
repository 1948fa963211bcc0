#include "exports/numtext.h"

#include "exports/ext80.h"

namespace joydrv {
namespace {

constexpr uint64_t kSignBit = 0x8000000000000000ull;
constexpr int kDigitBudget = 15;     // the width less exponent field, sign and point
constexpr int kMaxTextLength = 255;  // longer texts read as 0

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

// The digit row of a number text: a placeholder digit, then the digits found.
struct DigitRow {
  uint8_t digit[1 + kDigitBudget] = {};
  int count = 1;

  // Adds one at the given position, carrying over nines towards the front.
  void carry_into(int position) {
    while (position > 0 && digit[position] == 9) digit[position--] = 0;
    ++digit[position];
  }
  // Adds one to the last digit, or to the placeholder when it stands alone.
  void carry_into_last() { carry_into(count - 1); }
  // Appends a digit; a 10 is written as 0 and carried into the digit before.
  void append(uint64_t value) {
    digit[count++] = static_cast<uint8_t>(value == 10 ? 0 : value);
    if (value == 10) carry_into(count - 2);
  }
};

// Writes a word right-aligned in the 22 characters, and the terminating zero.
void write_word(const char* word, int length, char out[24]) {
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

}  // namespace

void CHAINEDENOMBRE(uint64_t double_bits, char out[24]) {
  // Step 1: an infinity or a NaN is written as its word.
  if (((double_bits >> 52) & 0x7FF) == 0x7FF) {
    if (double_bits & 0x000FFFFFFFFFFFFFull)
      write_word("Nan", 3, out);
    else
      write_word(double_bits & kSignBit ? "-Inf" : "+Inf", 4, out);
    return;
  }

  // Step 2: note the sign and work on the magnitude.
  const bool negative = (double_bits & kSignBit) != 0;
  Ext d = Ext::from_double_bits(double_bits & ~kSignBit);

  DigitRow row;
  int budget = kDigitBudget;
  int e = 0;
  bool had_integer_part = false;
  bool budget_spent = false;

  // Step 3: the integer part, from the terms d, d/10, d/100, ...
  if (d > kOneMinusTolerance) {
    had_integer_part = true;
    // Only the sixteen most significant terms are ever turned into digits,
    // so term t_k is kept at (k - 1) mod 16.
    Ext terms[16];
    terms[0] = d;
    int n = 1;
    for (Ext t = divided_by_ten(d); t > kOneMinusTolerance; t = divided_by_ten(t))
      terms[n++ & 15] = t;
    e = n - 1;

    // The digit of term k is trunc(t_k - 10 * int(t_k+1)). The subtracted
    // amount is 10 * int(t_k / 10) up to one rounding, so the difference lies
    // in (-1, 10]: a slightly negative one truncates to 0, and 10 carries.
    auto digit_of_term = [&](int k) {
      const Ext& term = terms[(k - 1) & 15];
      if (k == n) return term.trunc_magnitude();
      return (term - times_ten(terms[k & 15].int_part())).trunc_magnitude();
    };
    int k = n;
    for (; budget > 0 && k >= 1; --k, --budget) row.append(digit_of_term(k));
    if (k >= 1) {
      // More than fifteen integer digits: the next one rounds the last.
      if (digit_of_term(k) >= 5) row.carry_into_last();
      budget_spent = true;
    }
    d = d.frac_part();
  }

  // Step 4: leading zeros of a value below one.
  if (!had_integer_part && !d.is_zero()) {
    while (d < kTenthMinusTolerance) {
      d = times_ten(d);
      --e;
    }
    --e;
  }

  if (!budget_spent) {
    // Step 5: round at the last digit, with the tolerance c applied first.
    const Ext h = kRoundingTerms.h[budget];
    d = d + kTolerance * d;
    if (d >= h) d = d + h;
    if (d.int_part() == kOne) {
      row.carry_into_last();
      d = d.frac_part();
    }

    // Step 6: the remaining digits. A d of exactly one takes the plain
    // multiplication, and the 10 it gives carries into the digit before.
    for (int i = 0; i < budget; ++i) {
      d = times_ten(d > kOne ? d.frac_part() : d);
      row.append(d.trunc_magnitude());
    }
  }

  // Step 7: a carry that reached the placeholder means the value rounded up
  // to the next power of ten; it is written as 1 and fourteen zeros so that
  // the text keeps its 22 characters.
  const bool carried_to_front = row.digit[0] != 0;
  if (carried_to_front) ++e;

  // Step 8: sign, digits, exponent.
  char* p = out;
  *p++ = negative ? '-' : ' ';
  if (carried_to_front) {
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
  if (value.is_zero()) return negative ? kSignBit : 0;
  value.neg = negative;
  const int32_t n = x - f;
  value = n >= 0 ? value * power_of_ten(n) : value / power_of_ten(-n);
  return value.to_double_bits();
}

}  // namespace joydrv
