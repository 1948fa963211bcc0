// Differential tests: the integer-only arithmetic against the x87 unit (long
// double), and both conversions against a literal long double transcription,
// over about two million generated doubles and 600 000 texts, with a round
// trip of every written text through glibc's correctly rounded strtod.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bits.h"
#include "numbers/ext80.h"
#include "numbers/numtext.h"
#include "longdouble_oracle.h"

namespace joydrv {
namespace {

constexpr uint64_t kSeed = 0x6A6F7964727633ull;
constexpr int kReportedMismatches = 5;

using t::bits;
using t::dbl;

// Returns the double that glibc reads from a text (correctly rounded).
uint64_t glibc_read(const char* text) { return bits(std::strtod(text, nullptr)); }

// Returns an extended value as the x87 unit holds it.
long double to_long_double(const Ext& x) {
  uint64_t sig = 0;
  uint16_t sign_exponent = x.neg ? 0x8000 : 0;
  if (x.is_infinity()) {
    sig = 0x8000000000000000ull;
    sign_exponent |= 0x7FFF;
  } else if (x.is_finite()) {
    const int32_t biased = x.exp + 16383;
    if (biased >= 1) {
      sig = x.sig;
      sign_exponent |= static_cast<uint16_t>(biased);
    } else {
      sig = x.sig >> (1 - biased);  // a denormal: exponent field 0
    }
  }
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &sig, 8);
  std::memcpy(bytes + 8, &sign_exponent, 2);
  long double result;
  std::memcpy(&result, bytes, sizeof result);
  return result;
}

// Returns the extended value of a long double.
Ext from_long_double(long double value) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &value, sizeof bytes);
  uint64_t sig;
  uint16_t sign_exponent;
  std::memcpy(&sig, bytes, 8);
  std::memcpy(&sign_exponent, bytes + 8, 2);
  const bool neg = (sign_exponent & 0x8000) != 0;
  const int32_t biased = sign_exponent & 0x7FFF;
  if (biased == 0x7FFF) {
    if ((sig << 1) == 0) return Ext::infinity(neg);
    return Ext{sig, 0, Ext::Kind::nan, neg};
  }
  if (biased == 0) {
    if (sig == 0) return Ext::zero(neg);
    const int shift = __builtin_clzll(sig);
    return Ext::finite(sig << shift, -16382 - shift, neg);
  }
  return Ext::finite(sig, biased - 16383, neg);
}

// Tells whether two extended values are the same datum; any NaN equals any NaN.
bool same(const Ext& a, const Ext& b) {
  if (a.kind != b.kind) return false;
  if (a.is_nan()) return true;
  return a.neg == b.neg && (!a.is_finite() || (a.sig == b.sig && a.exp == b.exp));
}

// Describes an extended value for failure messages.
std::string describe(const Ext& x) {
  char text[80];
  std::snprintf(text, sizeof text, "kind=%d neg=%d sig=0x%016llx exp=%d",
                static_cast<int>(x.kind), x.neg, static_cast<unsigned long long>(x.sig), x.exp);
  return text;
}

// Counts the mismatches of one generator and reports the first few of them.
class MismatchLog {
 public:
  explicit MismatchLog(const char* generator) : generator_(generator) {}
  ~MismatchLog() {
    EXPECT_EQ(mismatches_, 0) << generator_ << ": " << mismatches_ << " of " << checked_
                              << " cases differ";
  }
  // Notes one compared case; returns whether a mismatch should be described.
  bool note(bool matched) {
    ++checked_;
    if (matched) return false;
    return ++mismatches_ <= kReportedMismatches;
  }
  long checked() const { return checked_; }

 private:
  const char* generator_;
  long checked_ = 0;
  long mismatches_ = 0;
};

// Returns a random extended operand near the given exponent, built on its x87
// bit pattern so that denormals lie on their grid; now and then a zero or an
// infinity.
long double random_operand(std::mt19937_64& rng, int32_t around_exponent) {
  const int special = static_cast<int>(rng() % 128);
  if (special < 2) return special ? -0.0L : 0.0L;
  if (special < 3) return rng() % 2 ? HUGE_VALL : -HUGE_VALL;
  uint64_t sig = rng() | 0x8000000000000000ull;
  switch (rng() % 8) {
    case 0: sig = 0x8000000000000000ull; break;
    case 1: sig = ~0ull; break;
    case 2: sig &= ~0ull << (rng() % 64); break;  // trailing zeros make ties
    case 3: sig = 0x8000000000000000ull | (rng() & 0xFF); break;
    default: break;
  }
  int32_t biased = around_exponent + 16383 + static_cast<int32_t>(rng() % 141) - 70;
  if (biased < 1) {
    sig >>= std::min<int32_t>(63, 1 - biased);  // a denormal
    biased = 0;
  }
  if (biased > 0x7FFE) biased = 0x7FFE;
  unsigned char bytes[sizeof(long double)] = {};
  const uint16_t sign_exponent = static_cast<uint16_t>(biased | ((rng() & 1) << 15));
  std::memcpy(bytes, &sig, 8);
  std::memcpy(bytes + 8, &sign_exponent, 2);
  long double result;
  std::memcpy(&result, bytes, sizeof result);
  return result;
}

TEST(ExtVersusX87, OperationsRoundLikeTheHardware) {
  std::mt19937_64 rng(kSeed);
  MismatchLog log("extended operations");
  const int32_t regimes[] = {0, 0, 0, 60, -60, -16382, -16420, 16383, 16330, 5000};
  for (int i = 0; i < 400000; ++i) {
    const int32_t regime = regimes[rng() % (sizeof regimes / sizeof regimes[0])];
    const long double la = random_operand(rng, regime);
    // The second operand mostly lies near the first, for carries and cancellation.
    const long double lb = rng() % 4 == 0 ? random_operand(rng, regimes[rng() % 10])
                                          : random_operand(rng, from_long_double(la).exp);
    const Ext a = from_long_double(la), b = from_long_double(lb);
    ASSERT_TRUE(same(from_long_double(to_long_double(a)), a)) << describe(a);

    struct Result {
      const char* op;
      Ext got;
      long double want;
    };
    const Result results[] = {
        {"+", a + b, la + lb},
        {"-", a - b, la - lb},
        {"*", a * b, la * lb},
        {"/", a / b, la / lb},
        {"*10", times_ten(a), la * 10.0L},
        {"/10", divided_by_ten(a), la / 10.0L},
        {"int", a.int_part(), truncl(la)},
        {"frac", a.frac_part(), la - truncl(la)},
    };
    for (const Result& r : results) {
      const Ext want = from_long_double(r.want);
      if (log.note(same(r.got, want)))
        ADD_FAILURE() << "a " << r.op << " b with a: " << describe(a) << ", b: " << describe(b)
                      << "\n  got " << describe(r.got) << "\n want " << describe(want);
    }
    const bool comparisons_match = (a < b) == (la < lb) && (a <= b) == (la <= lb) &&
                                   (a == b) == (la == lb) && (a > b) == (la > lb) &&
                                   (a >= b) == (la >= lb);
    if (log.note(comparisons_match))
      ADD_FAILURE() << "comparison of " << describe(a) << " with " << describe(b);
    const uint64_t want_double = bits(static_cast<double>(la));
    if (log.note(a.to_double_bits() == want_double))
      ADD_FAILURE() << "to double of " << describe(a) << ": got 0x" << std::hex
                    << a.to_double_bits() << ", want 0x" << want_double;
  }
}

TEST(ExtVersusX87, DoublesWidenExactly) {
  std::mt19937_64 rng(kSeed + 1);
  MismatchLog log("double widening");
  for (int i = 0; i < 200000; ++i) {
    uint64_t value = rng();
    if (i % 4 == 0) value &= 0x800FFFFFFFFFFFFFull;  // subnormals
    if (((value >> 52) & 0x7FF) == 0x7FF) continue;
    const Ext wide = Ext::from_double_bits(value);
    if (log.note(same(wide, from_long_double(dbl(value))) &&
                 wide.to_double_bits() == value))
      ADD_FAILURE() << "double 0x" << std::hex << value << " widened to " << describe(wide);
  }
}

// A named set of generated doubles.
struct DoubleSet {
  const char* name;
  std::vector<uint64_t> values;
};

// Returns the double nearest to the text, and its neighbours within spread ulps.
void add_with_neighbours(std::vector<uint64_t>& values, const char* text, int spread) {
  const uint64_t centre = glibc_read(text);
  for (int offset = -spread; offset <= spread; ++offset) {
    const uint64_t value = centre + static_cast<uint64_t>(static_cast<int64_t>(offset));
    if ((value ^ centre) >> 63) continue;  // crossed zero
    if (((value >> 52) & 0x7FF) == 0x7FF) continue;
    values.push_back(value);
  }
}

// Builds the generated doubles; every set uses its own fixed seed.
std::vector<DoubleSet> double_sets() {
  std::vector<DoubleSet> result;
  char text[64];

  DoubleSet random_bits{"random bit patterns over all exponents", {}};
  std::mt19937_64 rng(kSeed + 2);
  for (int i = 0; i < 250000; ++i) random_bits.values.push_back(rng());
  for (int i = 0; i < 25000; ++i) random_bits.values.push_back(rng() & 0x800FFFFFFFFFFFFFull);
  result.push_back(std::move(random_bits));

  DoubleSet decimals{"decimal-looking values k / 10^m", {}};
  rng.seed(kSeed + 3);
  for (int i = 0; i < 600000; ++i) {
    uint64_t limit = 10;
    for (int digits = static_cast<int>(rng() % 17); digits > 0; --digits) limit *= 10;
    std::snprintf(text, sizeof text, "%s%llue-%d", rng() % 4 == 0 ? "-" : "",
                  static_cast<unsigned long long>(rng() % limit), static_cast<int>(rng() % 30));
    decimals.values.push_back(glibc_read(text));
  }
  result.push_back(std::move(decimals));

  // D.5 * 10^p for a fifteen-digit D is where the fifteenth digit rounds;
  // the tolerance acts within a few ulps below it.
  DoubleSet boundaries{"next to rounding boundaries of the fifteenth digit", {}};
  rng.seed(kSeed + 4);
  for (int i = 0; i < 150000; ++i) {
    const unsigned long long digits = 100000000000000ull + rng() % 900000000000000ull;
    const int exponent = i % 3 != 0 ? static_cast<int>(rng() % 40) - 34
                                     : static_cast<int>(rng() % 650) - 340;
    std::snprintf(text, sizeof text, "%llu5e%d", digits, exponent);
    add_with_neighbours(boundaries.values, text, 3);
  }
  result.push_back(std::move(boundaries));

  DoubleSet powers{"next to powers of ten", {}};
  for (int exponent = -324; exponent <= 308; ++exponent) {
    std::snprintf(text, sizeof text, "1e%d", exponent);
    add_with_neighbours(powers.values, text, 24);
    std::snprintf(text, sizeof text, "-9.99999999999999e%d", exponent);
    add_with_neighbours(powers.values, text, 24);
  }
  result.push_back(std::move(powers));

  result.push_back(DoubleSet{"named values",
                             {0x3FEFFFFFFFFFFFFFull,   // 1 - 2^-53
                              0x3FEFFFFFFFFFFFFEull,   // 1 - 2^-52
                              0x430C6BF52633FFFCull,   // 999999999999999.5
                              0x7FEFFFFFFFFFFFFFull,   // largest finite
                              0x0010000000000000ull,   // smallest normal
                              0x000FFFFFFFFFFFFFull,   // largest subnormal
                              0x0000000000000001ull,   // smallest subnormal
                              0, 0x8000000000000000ull, 0x7FF0000000000000ull,
                              0xFFF0000000000000ull, 0x7FF8000000000000ull,
                              0x7FF0000000000001ull, 0xFFFFFFFFFFFFFFFFull}});
  return result;
}

// Describes a text with its unprintable bytes escaped.
std::string printable(const std::string& text) {
  std::string result;
  for (const unsigned char c : text) {
    if (c >= 32 && c < 127) {
      result += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      result += escape;
    }
  }
  return result;
}

// Generates texts that are mostly readable numbers of every shape, with
// blanks, signs, points, exponents, junk, mutated bytes and lengths next to
// the 255-character limit.
class TextGenerator {
 public:
  explicit TextGenerator(uint64_t seed) : rng_(seed) {}

  std::string next() {
    std::string text;
    for (int n = pick(4); n > 0; --n) text += pick(2) ? ' ' : '\t';
    const int sign = pick(10);
    if (sign < 3) text += '-';
    if (sign == 3) text += '+';
    if (sign == 4 && pick(4) == 0) text += "+-"[pick(2)];
    const int length_kind = pick(20);
    const int integer_digits = length_kind == 0 ? pick(250) : pick(22);
    const int leading_zeros = pick(6) == 0 ? pick(30) : 0;
    text.append(static_cast<size_t>(leading_zeros), '0');
    append_digits(text, integer_digits);
    if (pick(2)) {
      text += '.';
      append_digits(text, length_kind == 1 ? pick(250) : pick(22));
    }
    if (pick(5) < 2) {
      text += "eE"[pick(2)];
      const int exponent_sign = pick(3);
      if (exponent_sign == 1) text += '-';
      if (exponent_sign == 2) text += '+';
      // Exponents next to the end of the extended range, or beyond it, are
      // rare: forming their power takes thousands of steps. One kind in six
      // has no digit and makes the text unreadable.
      const int exponent_kind = pick(60);
      if (exponent_kind == 0)
        append_digits(text, 1 + pick(40));
      else if (exponent_kind == 1)
        text += std::to_string(4900 + pick(60));
      else if (exponent_kind >= 12)
        text += std::to_string(pick(exponent_kind < 20 ? 700 : 360));
    }
    if (pick(25) == 0) text += " ,.xe+-0\xFF"[pick(9)];
    if (pick(25) == 0 && !text.empty())
      text[pick(static_cast<int>(text.size()))] = static_cast<char>(1 + pick(255));
    if (pick(40) == 0 && text.size() <= 255) text.insert(0, 255 + pick(3) - text.size(), ' ');
    return text;
  }

 private:
  int pick(int bound) { return static_cast<int>(rng_() % static_cast<uint64_t>(bound)); }
  void append_digits(std::string& text, int count) {
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + pick(10));
  }
  std::mt19937_64 rng_;
};

TEST(ReadNumberVersusOracle, GeneratedTexts) {
  TextGenerator generator(kSeed + 5);
  MismatchLog log("generated texts");
  long readable = 0;
  for (int i = 0; i < 600000; ++i) {
    const std::string text = generator.next();
    const uint64_t got = NOMBREDECHAINE(text.c_str());
    const uint64_t want = oracle::read_number(text.c_str());
    readable += want != 0;
    if (log.note(got == want))
      ADD_FAILURE() << "text \"" << printable(text) << "\" got 0x" << std::hex << got
                    << ", want 0x" << want;
  }
  // The generator is only useful while most of its texts are numbers.
  EXPECT_GT(readable, log.checked() / 2) << "generated texts";
  RecordProperty("texts", static_cast<int>(log.checked()));
}

// Returns the distance in ulps between two doubles, across zero as well.
uint64_t ulps_apart(uint64_t a, uint64_t b) {
  const int64_t ia = (a >> 63) ? -static_cast<int64_t>(a & ~(1ull << 63)) : static_cast<int64_t>(a);
  const int64_t ib = (b >> 63) ? -static_cast<int64_t>(b & ~(1ull << 63)) : static_cast<int64_t>(b);
  return ia > ib ? static_cast<uint64_t>(ia - ib) : static_cast<uint64_t>(ib - ia);
}

// Every generated double's text must equal the oracle's, and must read back
// within one ulp of the decimal value it shows (glibc's strtod gives the
// nearest double to that value). Both checks share the written text.
TEST(NumberTextVersusOracle, GeneratedDoublesAndTheirRoundTrip) {
  long total = 0;
  for (const DoubleSet& set : double_sets()) {
    MismatchLog oracle_log(set.name);
    MismatchLog round_trip_log(set.name);
    for (const uint64_t value : set.values) {
      char got[kNumberTextSize], want[kNumberTextSize];
      CHAINEDENOMBRE(value, got);
      oracle::number_text(value, want);
      if (oracle_log.note(std::strcmp(got, want) == 0))
        ADD_FAILURE() << set.name << ": double 0x" << std::hex << value << " (" << std::dec
                      << dbl(value) << ") got \"" << got << "\", want \"" << want << '"';
      if (((value >> 52) & 0x7FF) == 0x7FF) continue;  // words are never read back
      const uint64_t read_back = NOMBREDECHAINE(got);
      const uint64_t nearest = glibc_read(got);
      if (round_trip_log.note(ulps_apart(read_back, nearest) <= 1))
        ADD_FAILURE() << set.name << ": \"" << got << "\" read back as 0x" << std::hex
                      << read_back << ", nearest double 0x" << nearest;
    }
    total += oracle_log.checked();
  }
  RecordProperty("doubles", static_cast<int>(total));
}

TEST(RoundTrip, LargestFiniteDoubleShowsAValueBeyondTheRange) {
  char text[kNumberTextSize];
  CHAINEDENOMBRE(0x7FEFFFFFFFFFFFFFull, text);
  EXPECT_STREQ(text, " 1.79769313486232E+308") << "largest finite double";
  EXPECT_EQ(NOMBREDECHAINE(text), 0x7FF0000000000000ull) << "largest finite double reads back";
}

}  // namespace
}  // namespace joydrv
