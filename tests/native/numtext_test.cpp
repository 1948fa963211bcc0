// Edge cases of the integer-only extended arithmetic and of the two
// number/text conversions built on it.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "bits.h"
#include "numbers/ext80.h"
#include "numbers/numtext.h"

namespace joydrv {
namespace {

// Checks fixed inputs with hand-worked results, first for the extended arithmetic on Ext and then
// for the two text conversions that stand on it. Most tests walk a table of named rows, run one
// operation on each row and compare bits or text exactly, so a failure prints the row's name.
// Extended results go through same and describe, and written texts go through number_text, which
// also watches the bytes behind the buffer. The last test places texts against a protected page,
// so that reading too far ends in a fault instead of passing unnoticed.
constexpr uint64_t kTop = 0x8000000000000000ull;
constexpr uint64_t kPositiveInfinity = 0x7FF0000000000000ull;
constexpr uint64_t kNegativeInfinity = 0xFFF0000000000000ull;
// The same bits as kTop with another meaning. Here they are the sign bit of a double, while kTop
// is the leading one of a 64-bit extended significand, so kTop with exponent 0 is the value 1.
constexpr uint64_t kNegativeZero = 0x8000000000000000ull;

using t::bits;

// Returns the finite extended value sig * 2^(exp - 63).
Ext ext(uint64_t sig, int32_t exp, bool neg = false) { return Ext::finite(sig, exp, neg); }

// Describes an extended value for failure messages.
std::string describe(const Ext& x) {
  // Indexed by the integer value of Kind, so the order of the words has to follow the enumerators,
  // and a new kind needs a word here before it can be described.
  static const char* const kKinds[] = {"zero", "finite", "infinity", "nan"};
  char text[96];
  std::snprintf(text, sizeof text, "%s%s sig=0x%016llx exp=%d", x.neg ? "-" : "+",
                kKinds[static_cast<int>(x.kind)], static_cast<unsigned long long>(x.sig),
                x.exp);
  return text;
}

// Tells whether two extended values are the same datum, sign of zero included.
bool same(const Ext& a, const Ext& b) {
  // The sign is compared for NaNs too, so a test that accepts a NaN of either sign asks is_nan
  // instead. Significand and exponent count for finite values only, since the other kinds are
  // settled by kind and sign.
  if (a.kind != b.kind || a.neg != b.neg) return false;
  return a.kind != Ext::Kind::finite || (a.sig == b.sig && a.exp == b.exp);
}

// Returns what CHAINEDENOMBRE writes, checking that it stays within the
// number text's size.
std::string number_text(uint64_t double_bits) {
  // Nine bytes more than the writer may use. They are filled with '#' beforehand, and one that has
  // changed afterwards shows a write past the end.
  char buffer[kNumberTextSize + 9];
  std::memset(buffer, '#', sizeof buffer);
  CHAINEDENOMBRE(double_bits, buffer);
  for (size_t i = kNumberTextSize; i < sizeof buffer; ++i)
    EXPECT_EQ(buffer[i], '#') << "byte " << i << " written for bits 0x" << std::hex
                              << double_bits;
  // strnlen bounds the search, so a missing terminating zero gives a text with extra characters
  // that fails the caller's comparison, rather than a read beyond the buffer.
  return std::string(buffer, strnlen(buffer, kNumberTextSize));
}

TEST(ExtConversion, DoublesWidenExactlyAndNarrowBackUnchanged) {
  struct Row {
    const char* name;
    uint64_t double_bits;
    Ext expected;
  };
  // Subnormals have to come out normalised, with the leading one in the top bit. For 0x123 the
  // highest set bit is bit 8 and the unit is 2^-1074, so the exponent is 8 - 1074 = -1066 and the
  // significand is 0x123 shifted left by 55, which is 0x9180000000000000.
  const Row rows[] = {
      {"one", 0x3FF0000000000000ull, ext(kTop, 0)},
      {"minus one and a half", 0xBFF8000000000000ull, ext(0xC000000000000000ull, 0, true)},
      {"smallest normal", 0x0010000000000000ull, ext(kTop, -1022)},
      {"largest finite", 0x7FEFFFFFFFFFFFFFull, ext(0xFFFFFFFFFFFFF800ull, 1023)},
      {"smallest subnormal", 0x0000000000000001ull, ext(kTop, -1074)},
      {"largest subnormal", 0x000FFFFFFFFFFFFFull, ext(0xFFFFFFFFFFFFF000ull, -1023)},
      {"subnormal 0x123", 0x0000000000000123ull, ext(0x9180000000000000ull, -1066)},
      {"negative zero", kNegativeZero, Ext::zero(true)},
      {"positive zero", 0, Ext::zero(false)},
      {"negative infinity", kNegativeInfinity, Ext::infinity(true)},
  };
  for (const Row& row : rows) {
    const Ext wide = Ext::from_double_bits(row.double_bits);
    EXPECT_TRUE(same(wide, row.expected))
        << row.name << ": got " << describe(wide) << ", want " << describe(row.expected);
    // Widening loses nothing, so narrowing must return the identical bits, including the sign of
    // zero.
    EXPECT_EQ(wide.to_double_bits(), row.double_bits) << row.name;
  }
}

TEST(ExtConversion, NarrowsToNearestDoubleWithTiesToEven) {
  struct Row {
    const char* name;
    Ext value;
    uint64_t expected_bits;
  };
  // A normal double keeps 53 of the 64 significand bits, so the low 11 are dropped and 0x400 is
  // exactly half a unit. In 0x8000000000000C00 the last kept bit, 0x800, is set and the dropped
  // part is 0x400, so the tie goes up to the even neighbour, two units above one. Below the normal
  // range the unit is fixed at 2^-1074: 1.25 * 2^-1073 is 2.5 units and ties down to 2.
  const Row rows[] = {
      {"tie with even kept bits stays", ext(0x8000000000000400ull, 0), 0x3FF0000000000000ull},
      {"tie with odd kept bits goes up", ext(0x8000000000000C00ull, 0), 0x3FF0000000000002ull},
      {"just above the tie goes up", ext(0x8000000000000401ull, 0), 0x3FF0000000000001ull},
      {"just below the tie stays", ext(0x80000000000003FFull, 0), 0x3FF0000000000000ull},
      {"rounding carries into the exponent", ext(0xFFFFFFFFFFFFFC00ull, 0), 0x4000000000000000ull},
      {"half an ulp above the largest finite", ext(0xFFFFFFFFFFFFFC00ull, 1023), kPositiveInfinity},
      {"just below that stays finite", ext(0xFFFFFFFFFFFFFBFFull, 1023), 0x7FEFFFFFFFFFFFFFull},
      {"beyond the range, negative", ext(kTop, 1024, true), kNegativeInfinity},
      {"smallest subnormal exactly", ext(kTop, -1074), 1},
      {"half the smallest subnormal ties to zero", ext(kTop, -1075), 0},
      {"just above that half", ext(0x8000000000000001ull, -1075), 1},
      {"1.5 subnormal units tie up to 2", ext(0xC000000000000000ull, -1074), 2},
      {"2.5 subnormal units tie down to 2", ext(0xA000000000000000ull, -1073), 2},
      {"subnormal rounds up to smallest normal", ext(0xFFFFFFFFFFFFFFFFull, -1023), 0x0010000000000000ull},
      {"far below the range keeps its sign", ext(kTop, -1100, true), kNegativeZero},
      {"extended denormal", ext(kTop, -16445), 0},
  };
  for (const Row& row : rows)
    EXPECT_EQ(row.value.to_double_bits(), row.expected_bits)
        << row.name << ": " << describe(row.value);
}

TEST(ExtArithmetic, RoundsTiesStickyBitsAndRangeLimits) {
  enum Op { kAdd, kSub, kMul, kDiv };
  struct Row {
    const char* name;
    Op op;
    Ext a, b, expected;
  };
  // With exponent 0 the last significand bit weighs 2^-63, so adding 2^-64 is an exact tie. Just
  // below one the spacing halves, which is why the subtraction rows need 2^-65 to reach a tie
  // there.
  const Ext one = ext(kTop, 0);
  const Ext nan = Ext::default_nan();
  // The rows sit where one lost bit changes the answer. The square of 1 + 2^-32 is 1 + 2^-31 +
  // 2^-64, whose last term is half a unit and ties away to even. The bits of 1/3 dropped after 64
  // places start with 10, above half, and round up; those of 1/7 start with 001 and round down.
  // Extended denormals have the fixed unit 2^-16445, so 0.75 of it rounds to one unit and half of
  // it to zero.
  const Row rows[] = {
      // Addition and subtraction: the guard and sticky bits of the smaller operand.
      {"tie below even significand stays", kAdd, one, ext(kTop, -64), one},
      {"tie below odd significand goes up", kAdd, ext(kTop | 1, 0), ext(kTop, -64), ext(kTop | 2, 0)},
      {"just above the tie goes up", kAdd, one, ext(kTop | 1, -64), ext(kTop | 1, 0)},
      {"rounding up carries into the next binade", kAdd, ext(~0ull, 0), ext(kTop, -64), ext(kTop, 1)},
      {"exact sum carries into the next binade", kAdd, ext(~0ull, 0), ext(kTop, -63), ext(kTop, 1)},
      {"half an ulp below one ties to one", kSub, one, ext(kTop, -65), one},
      {"more than half an ulp below one", kSub, one, ext(kTop | 1, -65), ext(~0ull, -1)},
      {"bits far below only stick", kSub, ext(kTop | 1, 0), ext(kTop, -200), ext(kTop | 1, 0)},
      {"cancellation is exact", kSub, one, ext(~0ull, -1), ext(kTop, -64)},
      {"x - x is positive zero", kSub, ext(kTop, 5, true), ext(kTop, 5, true), Ext::zero(false)},
      {"zeros of both signs add to +0", kAdd, Ext::zero(true), Ext::zero(false), Ext::zero(false)},
      {"negative zeros add to -0", kAdd, Ext::zero(true), Ext::zero(true), Ext::zero(true)},
      {"inf - inf is invalid", kSub, Ext::infinity(), Ext::infinity(), nan},
      // Multiplication: the low half of the 128-bit product.
      {"square of 1+2^-32 ties to even", kMul, ext(0x8000000080000000ull, 0), ext(0x8000000080000000ull, 0), ext(0x8000000100000000ull, 0)},
      {"square of 2-2^-63 drops 2^-126", kMul, ext(~0ull, 0), ext(~0ull, 0), ext(0xFFFFFFFFFFFFFFFEull, 1)},
      {"product overflows to infinity", kMul, ext(kTop, 16383), ext(kTop, 1, true), Ext::infinity(true)},
      {"product becomes an exact denormal", kMul, ext(kTop, -16382), ext(kTop, -1), ext(kTop, -16383)},
      {"half the smallest denormal ties to zero", kMul, ext(kTop, -16445), ext(kTop, -1), Ext::zero()},
      {"0.75 of the smallest denormal rounds up", kMul, ext(kTop, -16445), ext(0xC000000000000000ull, -1), ext(kTop, -16445)},
      {"1.5 denormal units tie to 2", kMul, ext(kTop, -16445), ext(0xC000000000000000ull, 0), ext(kTop, -16444)},
      {"zero times infinity is invalid", kMul, Ext::zero(), Ext::infinity(), nan},
      // Division: the remainder decides the rounding.
      {"one third rounds up", kDiv, one, ext(0xC000000000000000ull, 1), ext(0xAAAAAAAAAAAAAAABull, -2)},
      {"two thirds rounds up", kDiv, ext(kTop, 1), ext(0xC000000000000000ull, 1), ext(0xAAAAAAAAAAAAAAABull, -1)},
      {"one tenth rounds up", kDiv, one, ext(0xA000000000000000ull, 3), ext(0xCCCCCCCCCCCCCCCDull, -4)},
      {"one seventh rounds down", kDiv, one, ext(0xE000000000000000ull, 2), ext(0x9249249249249249ull, -3)},
      {"exact quotient has no remainder", kDiv, ext(0xC000000000000000ull, 1), ext(0xC000000000000000ull, 0), ext(kTop, 1)},
      {"largest over smallest significand", kDiv, ext(~0ull, 0), ext(kTop, 0), ext(~0ull, 0)},
      {"quotient just below one", kDiv, ext(~0ull - 1, 0), ext(~0ull, 0), ext(~0ull, -1)},
      {"division by zero gives infinity", kDiv, ext(kTop, 0, true), Ext::zero(), Ext::infinity(true)},
      {"finite over infinity is zero", kDiv, one, Ext::infinity(true), Ext::zero(true)},
      {"quotient overflows", kDiv, ext(kTop, 16000), ext(kTop, -1000), Ext::infinity()},
  };
  for (const Row& row : rows) {
    Ext got;
    switch (row.op) {
      case kAdd: got = row.a + row.b; break;
      case kSub: got = row.a - row.b; break;
      case kMul: got = row.a * row.b; break;
      case kDiv: got = row.a / row.b; break;
    }
    // An invalid operation only has to give some NaN. same would also demand a particular sign, so
    // these rows are checked by kind alone.
    if (row.expected.is_nan())
      EXPECT_TRUE(got.is_nan()) << row.name << ": got " << describe(got);
    else
      EXPECT_TRUE(same(got, row.expected))
          << row.name << ": got " << describe(got) << ", want " << describe(row.expected);
  }
}

TEST(ExtArithmetic, IntFracAndComparisons) {
  struct Row {
    const char* name;
    Ext x, expected_int, expected_frac;
  };
  // The fraction is x - int(x), which explains the zero signs: -5 minus -5 is +0, and so is -0
  // minus -0, while -0.5 has the integer part -0 and keeps itself as fraction. With exponent 62
  // the last significand bit weighs 2^-1, so kTop | 1 is 2^62 + 0.5; with exponent 70 it weighs
  // 2^7 and nothing is left to split off.
  const Row rows[] = {
      {"2.75", ext(0xB000000000000000ull, 1), ext(kTop, 1), ext(0xC000000000000000ull, -1)},
      {"-0.5 keeps its sign in both", ext(kTop, -1, true), Ext::zero(true), ext(kTop, -1, true)},
      {"whole -5 has fraction +0", ext(0xA000000000000000ull, 2, true), ext(0xA000000000000000ull, 2, true), Ext::zero()},
      {"-0 has fraction +0", Ext::zero(true), Ext::zero(true), Ext::zero()},
      {"2^62 + 0.5", ext(kTop | 1, 62), ext(kTop, 62), ext(kTop, -1)},
      {"2^70 has no fraction", ext(kTop | 1, 70), ext(kTop | 1, 70), Ext::zero()},
  };
  for (const Row& row : rows) {
    EXPECT_TRUE(same(row.x.int_part(), row.expected_int)) << row.name << ": int " << describe(row.x.int_part());
    EXPECT_TRUE(same(row.x.frac_part(), row.expected_frac)) << row.name << ": frac " << describe(row.x.frac_part());
  }

  const Ext nan = Ext::default_nan();
  // Comparison goes by value, unlike same: the two zeros are equal, and neither is less than the
  // other.
  EXPECT_TRUE(Ext::zero(true) == Ext::zero(false));
  EXPECT_FALSE(Ext::zero(true) < Ext::zero(false));
  EXPECT_TRUE(ext(kTop, 0, true) < Ext::zero(true));
  // For negative operands the larger exponent is the smaller value: -8 is less than -1.
  EXPECT_TRUE(ext(kTop, 3, true) < ext(kTop, 0, true));
  EXPECT_TRUE(ext(kTop, 1000) < Ext::infinity());
  EXPECT_FALSE(nan == nan);
  EXPECT_TRUE(nan != nan);
  // A NaN is unordered, so <, >= and <= are all false, and >= cannot be written as the negation of
  // <.
  EXPECT_FALSE(nan < ext(kTop, 0) || nan >= ext(kTop, 0) || nan <= nan);
}

TEST(ExtArithmetic, WideProductOfOneMulMatchesTheHalves) {
  // The edges of the halves' carries, then a spread of random operands.
  const uint64_t edges[] = {0, 1, 0xFFFFFFFFull, 0x100000000ull, kTop, 0xFFFFFFFFFFFFFFFFull,
                            0xFFFFFFFF00000001ull, 0x00000001FFFFFFFFull};
  // Both orders of each pair are tried, since a carry lost between the 32-bit halves may show in
  // one order only.
  for (uint64_t a : edges)
    for (uint64_t b : edges) {
      const ext_detail::Wide one = ext_detail::multiply_wide(a, b);
      const ext_detail::Wide halves = ext_detail::multiply_wide_by_halves(a, b);
      EXPECT_TRUE(one.hi == halves.hi && one.lo == halves.lo) << std::hex << a << " * " << b;
    }
  // The fixed start value makes the run repeatable. It must not be zero, because the shifts and
  // exclusive ors below would then yield zero forever.
  uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&state] {
    // The three steps run from left to right, each working on the state the one before has left.
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return state;
  };
  int differing = 0;
  for (int i = 0; i < 1000000; ++i) {
    const uint64_t a = next(), b = next();
    const ext_detail::Wide one = ext_detail::multiply_wide(a, b);
    const ext_detail::Wide halves = ext_detail::multiply_wide_by_halves(a, b);
    // Adds 1 when either half differs. Counting and checking once after the loop keeps a
    // systematic error from printing up to a million messages.
    differing += one.hi != halves.hi || one.lo != halves.lo;
  }
  EXPECT_EQ(differing, 0);
}

TEST(NumberText, LayoutOfTypicalAndBoundaryValues) {
  struct Row {
    const char* name;
    uint64_t double_bits;
    const char* expected;
  };
  // A number takes 22 characters: sign or blank, digit, point, fourteen digits, E, exponent sign
  // and three exponent digits. The words are padded on the left to the same width. The row
  // 0x3FB999999999998A is 2^-52 below the double nearest 0.1. Following the steps of the oracle's
  // number_text, that lies within the tolerance of 0.1, so the value is not scaled by ten and
  // rounds to 1.00000000000000E-001.
  const Row rows[] = {
      {"zero", 0, " 0.00000000000000E+000"},
      {"negative zero", kNegativeZero, "-0.00000000000000E+000"},
      {"one", bits(1.0), " 1.00000000000000E+000"},
      {"minus one", bits(-1.0), "-1.00000000000000E+000"},
      {"one half", bits(0.5), " 5.00000000000000E-001"},
      {"127.99609375", 0x405FFFC000000000ull, " 1.27996093750000E+002"},
      {"777", bits(777.0), " 7.77000000000000E+002"},
      {"-777", bits(-777.0), "-7.77000000000000E+002"},
      {"nearest 77.77", 0x40537147AE147AE1ull, " 7.77700000000000E+001"},
      {"nearest 1e-5", 0x3EE4F8B588E368F1ull, " 1.00000000000000E-005"},
      {"nearest 1e300", 0x7E37E43C8800759Cull, " 1.00000000000000E+300"},
      {"nearest 2/3", 0x3FE5555555555555ull, " 6.66666666666667E-001"},
      {"largest finite", 0x7FEFFFFFFFFFFFFFull, " 1.79769313486232E+308"},
      {"smallest subnormal", 0x0000000000000001ull, " 4.94065645841247E-324"},
      {"nearest 0.09999999999999978", 0x3FB999999999998Aull, " 1.00000000000000E-001"},
      {"largest below one, 1 - 2^-53", 0x3FEFFFFFFFFFFFFFull, " 1.00000000000000E+000"},
      {"a half at the sixteenth digit rounds up", 0x42DC12218377DE60ull, " 1.23456789012346E+014"},
      {"more than fifteen integer digits", 0x44B52D02C7E14AF6ull, " 1.00000000000000E+023"},
      {"positive infinity", kPositiveInfinity, "                  +Inf"},
      {"negative infinity", kNegativeInfinity, "                  -Inf"},
      {"quiet NaN", 0x7FF8000000000000ull, "                   Nan"},
      {"negative NaN with payload", 0xFFF0000000000001ull, "                   Nan"},
  };
  for (const Row& row : rows) EXPECT_EQ(number_text(row.double_bits), row.expected) << row.name;
}

// A value that rounds up to the next power of ten ends with the carry in the
// placeholder digit, written as 1 and fourteen zeros; the other rows round up
// to a power of ten through an ordinary digit.
TEST(NumberText, RoundingUpToAPowerOfTenKeepsTwentyTwoCharacters) {
  struct Row {
    const char* name;
    uint64_t double_bits;
    const char* expected;
  };
  // In the oracle's steps 999999999999999.5 uses up all fifteen digits as nines; the fraction .5
  // then carries through them into the placeholder and the exponent goes from 14 to 15, while .375
  // stays below the half. 0x4023FFFFFFFFFFFF is about 10 - 1.8e-15. A tenth of it is within the
  // tolerance of one, so it counts as two integer digits, 0 and 9, and the carry turns them into 1
  // and 0 without touching the placeholder.
  const Row rows[] = {
      {"999999999999999.5", 0x430C6BF52633FFFCull, " 1.00000000000000E+015"},
      {"-999999999999999.5", 0xC30C6BF52633FFFCull, "-1.00000000000000E+015"},
      {"999999999999999.375 stays", 0x430C6BF52633FFFBull, " 9.99999999999999E+014"},
      {"second largest below one, 1 - 2^-52", 0x3FEFFFFFFFFFFFFEull, " 1.00000000000000E+000"},
      {"9999999999999998, rounding digit past the budget", 0x4341C37937E07FFFull, " 1.00000000000000E+016"},
      {"99999999999999.98, carry from the fraction", 0x42D6BCC41E8FFFFFull, " 1.00000000000000E+014"},
      {"10 - 2 ulp, leading term below one", 0x4023FFFFFFFFFFFFull, " 1.00000000000000E+001"},
      {"100 - 2 ulp", 0x4058FFFFFFFFFFFFull, " 1.00000000000000E+002"},
      {"0.1 - 1 ulp", 0x3FB9999999999999ull, " 1.00000000000000E-001"},
  };
  for (const Row& row : rows) EXPECT_EQ(number_text(row.double_bits), row.expected) << row.name;
}

TEST(ReadNumber, Grammar) {
  struct Row {
    const char* name;
    const char* text;
    uint64_t expected_bits;
  };
  // An unreadable text returns 0, the same bits as a positive zero, so the negative zero rows are
  // what prove that a zero was really parsed. Fraction digits lower the exponent: 25000.000e-4 is
  // 25000000 with exponent -4 - 3 = -7, hence 2.5. The literal for byte 160 is split because the
  // digit 5 would otherwise be read as part of the hexadecimal escape.
  const Row rows[] = {
      {"decimal", "77.77", 0x40537147AE147AE1ull},
      {"blanks and tabs before", " \t \t12", bits(12.0)},
      {"a blank after", "12 ", 0},
      {"decimal comma", "3,5", 0},
      {"empty", "", 0},
      {"sign alone", "-", 0},
      {"plus alone", "+", 0},
      {"point alone", ".", 0},
      {"sign and point", "-.", 0},
      {"no fraction digits", "5.", bits(5.0)},
      {"no integer digits", ".5", bits(0.5)},
      {"negative zero", "-0", kNegativeZero},
      {"negative zero with fraction", "-0.000", kNegativeZero},
      {"plus sign", "+7", bits(7.0)},
      {"upper-case exponent with sign", "1.5E+3", bits(1500.0)},
      {"lower-case negative exponent", "1.5e-3", 0x3F589374BC6A7EFAull},
      {"exponent after a bare point", "5.e1", bits(50.0)},
      {"fraction digits lower the exponent", "0.001e3", bits(1.0)},
      {"trailing fraction zeros count", "25000.000e-4", bits(2.5)},
      {"exponent without digits", "2e", 0},
      {"exponent sign without digits", "2e+", 0},
      {"exponent without mantissa", "e5", 0},
      {"two exponent signs", "1e+-2", 0},
      {"hexadecimal", "0x10", 0},
      {"second point", "1.2.3", 0},
      {"second sign", "--1", 0},
      {"blank after the sign", "- 1", 0},
      {"blank inside the exponent", "1e 5", 0},
      {"letter after the exponent", "1e5x", 0},
      {"byte 160 before the digits", "\xA0" "5", 0},
      {"byte 178 after the digits", "1\xB2", 0},
      {"newline is not skipped", "\n5", 0},
      {"infinity word", "Inf", 0},
      {"NaN word", "Nan", 0},
      {"written infinity", "                  +Inf", 0},
      {"written NaN", "                   Nan", 0},
      {"a number text reads back", " 1.27996093750000E+002", 0x405FFFC000000000ull},
      {"negative number text", "-7.77000000000000E+002", bits(-777.0)},
      {"smallest subnormal text", " 4.94065645841247E-324", 1},
      {"below half the smallest subnormal", "2e-324", 0},
      {"negative, below half the smallest subnormal", "-2e-324", kNegativeZero},
      {"far too small", "1e-400", 0},
      {"far too large", "1e400", kPositiveInfinity},
      {"far too large, negative", "-1e400", kNegativeInfinity},
      {"largest finite double's text overflows", " 1.79769313486232E+308", kPositiveInfinity},
  };
  for (const Row& row : rows)
    EXPECT_EQ(NOMBREDECHAINE(row.text), row.expected_bits) << row.name << ": \"" << row.text << '"';
  // A null pointer gives the same result as the empty text. It stands outside the table because
  // the failure message there streams the text.
  EXPECT_EQ(NOMBREDECHAINE(nullptr), 0u) << "null pointer";
}

// Exponents far beyond the range must end quickly and must never turn into
// the NaN of 0 * infinity.
TEST(ReadNumber, ExtremeExponents) {
  // 240 digits overflow an ordinary integer, so the exponent has to saturate while it is read. The
  // longest text built from them has 244 characters, below the limit of 255, so the exponent
  // decides the result and not the length check.
  const std::string many_nines(240, '9');
  struct Row {
    const char* name;
    std::string text;
    uint64_t expected_bits;
  };
  // 1e4933 is just above the largest extended value, about 1.19e4932, so the power itself becomes
  // infinite. With a negative exponent the division by such a power gives zero and keeps the sign
  // of the number.
  const Row rows[] = {
      {"tiny exponent", "1e-99999", 0},
      {"tiny exponent, negative", "-1e-99999", kNegativeZero},
      {"zero times a huge power", "0e5000", 0},
      {"negative zero times a huge power", "-0e5000", kNegativeZero},
      {"zero over a huge power", "0.0e-5000", 0},
      {"just past the extended range", "1e4933", kPositiveInfinity},
      {"240 exponent digits", "1e" + many_nines, kPositiveInfinity},
      {"240 negative exponent digits", "-1e-" + many_nines, kNegativeZero},
  };
  for (const Row& row : rows)
    EXPECT_EQ(NOMBREDECHAINE(row.text.c_str()), row.expected_bits) << row.name;
}

// Places a text at the very end of a readable page so that reading one byte
// past it faults.
class TextAtPageEnd {
 public:
  // Maps two pages and withdraws access to the second one. The content must fit in one page, and
  // it is copied without a terminating zero, so a caller who wants one includes it in the string.
  explicit TextAtPageEnd(const std::string& content) {
    page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    base_ = static_cast<char*>(
        mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    mprotect(base_ + page_, page_, PROT_NONE);
    // Counting back from the page border puts the last byte of the content directly before the
    // protected page, whatever its length.
    text_ = base_ + page_ - content.size();
    std::memcpy(text_, content.data(), content.size());
  }
  // Releases both pages, so a pointer obtained from text() is valid only while the object lives.
  ~TextAtPageEnd() { munmap(base_, 2 * page_); }
  const char* text() const { return text_; }

 private:
  size_t page_;
  char* base_;
  char* text_;
};

TEST(ReadNumber, LengthLimitOf255Characters) {
  // 250 blanks and five digits make exactly 255 characters, the longest text accepted. Leading
  // blanks count towards the limit, so one more blank makes the same number unreadable.
  const std::string longest = std::string(250, ' ') + "12345";
  ASSERT_EQ(longest.size(), 255u);
  EXPECT_EQ(NOMBREDECHAINE(longest.c_str()), bits(12345.0)) << "255 characters";
  EXPECT_EQ(NOMBREDECHAINE((" " + longest).c_str()), 0u) << "256 characters";

  // 256 bytes without a terminating zero: the text is known to be too long
  // once they are read, and the guard page behind them is never touched.
  const TextAtPageEnd unterminated(std::string(251, ' ') + "12345");
  EXPECT_EQ(NOMBREDECHAINE(unterminated.text()), 0u) << "256 unterminated bytes";
  // The terminating zero is byte 256 and the last readable one. The reader has to look at it to
  // accept the text, but must not go on to the next byte.
  const TextAtPageEnd terminated(longest + std::string(1, '\0'));
  EXPECT_EQ(NOMBREDECHAINE(terminated.text()), bits(12345.0)) << "255 characters and zero at page end";
}

}  // namespace
}  // namespace joydrv
