// The x86-64 seam's roundings on the bits against the processor's own
// conversions, under each rounding mode: the channel conversion's rounding
// to a 64-bit integer and the narrowing to single inside the normal range.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <random>

#include "abi/x86_64.h"
#include "bits.h"

namespace {

using joydrv::abi::Rounding;

struct Mode {
  const char* name;
  int fe;
  Rounding rounding;
};
constexpr Mode kModes[] = {{"nearest", FE_TONEAREST, Rounding::Nearest},
                           {"down", FE_DOWNWARD, Rounding::Down},
                           {"up", FE_UPWARD, Rounding::Up},
                           {"toward zero", FE_TOWARDZERO, Rounding::TowardZero}};

// Sets a rounding mode for the scope of a test and restores nearest after.
class UnderMode {
 public:
  explicit UnderMode(int fe) { std::fesetround(fe); }
  ~UnderMode() { std::fesetround(FE_TONEAREST); }
};

// The hardware's answers, through a volatile so that nothing is folded.
int64_t hardware_int64(uint64_t bits) {
  volatile double d = t::dbl(bits);
  return std::llrint(d);
}
uint32_t hardware_single(uint64_t bits) {
  volatile double d = t::dbl(bits);
  const float f = static_cast<float>(d);
  return t::bits(f);
}

// Doubles with a 64-bit integer value: halves, near-halves, tiny and huge.
std::vector<uint64_t> channel_doubles() {
  std::vector<uint64_t> v = {
      0x3FE0000000000000ull,  // 0.5
      0x3FDFFFFFFFFFFFFFull,  // just below 0.5
      0x3FE0000000000001ull,  // just above 0.5
      0x3FF8000000000000ull,  // 1.5
      0x4004000000000000ull,  // 2.5
      0x401A666666666666ull,  // 6.6
      0x0000000000000001ull,  // smallest subnormal
      0x000FFFFFFFFFFFFFull,  // largest subnormal
      0x0010000000000000ull,  // smallest normal
      0x3CB0000000000000ull,  // 2^-52
      0x4330000000000001ull - 0x10000000000000ull,  // below 2^52, a fraction of 0.5
      0x432FFFFFFFFFFFFFull,  // 2^52 - 0.5
      0x43DFFFFFFFFFFFFFull,  // 2^63 - 1024, whole
      0x41DFFFFFFFE00000ull,  // 2^31 - 0.5
  };
  const size_t named = v.size();
  for (size_t i = 0; i < named; ++i) v.push_back(v[i] | joydrv::kDoubleSignBit);
  v.push_back(0xC3E0000000000000ull);  // -2^63
  std::mt19937_64 random(20261222);
  for (int i = 0; i < 200000; ++i) {
    // Exponents from far below one to just below 2^63, every sign.
    const uint64_t exponent = 1023 - 80 + random() % (80 + 63);
    v.push_back((random() & 0x800FFFFFFFFFFFFFull) | exponent << 52);
  }
  return v;
}

// Doubles inside the normal single range, up to the largest single.
std::vector<uint64_t> single_range_doubles() {
  std::vector<uint64_t> v = {
      0x3FB999999999999Aull,  // 0.1
      0x3FF0000010000000ull,  // 1 + 2^-24: a tie
      0x3FF0000030000000ull,  // 1 + 3 * 2^-24: a tie, odd
      0x3FF000001FFFFFFFull,  // just below a tie
      0x3810000000000001ull,  // just above the smallest normal single
      0x47EFFFFFC0000001ull,  // just above the second-largest single
      0x47EFFFFFE0000000ull,  // the largest single
      0x416FFFFFFFE00000ull,  // 16777215.99609375
  };
  const size_t named = v.size();
  for (size_t i = 0; i < named; ++i) v.push_back(v[i] | joydrv::kDoubleSignBit);
  std::mt19937_64 random(1222);
  for (int i = 0; i < 200000; ++i) {
    const uint64_t exponent = 1023 - 126 + random() % 254;
    v.push_back((random() & 0x800FFFFFFFFFFFFFull) | exponent << 52);
  }
  return v;
}

TEST(X86_64Seam, ReadsTheRoundingModeFromMxcsr) {
  for (const Mode& m : kModes) {
    UnderMode under(m.fe);
    EXPECT_EQ(joydrv::abi::host_rounding(), m.rounding) << m.name;
  }
}

TEST(X86_64Seam, RoundsChannelsAsTheHardwareDoes) {
  const std::vector<uint64_t> values = channel_doubles();
  for (const Mode& m : kModes) {
    UnderMode under(m.fe);
    int wrong = 0;
    for (uint64_t bits : values) {
      const int64_t want = hardware_int64(bits);
      const int64_t got = joydrv::abi::round_to_int64(bits);
      if (got != want && ++wrong <= 5)
        ADD_FAILURE() << m.name << ": " << std::hex << bits << " gave " << std::dec << got
                      << ", the hardware " << want;
    }
    EXPECT_EQ(wrong, 0) << m.name;
  }
}

TEST(X86_64Seam, NarrowsAsTheHardwareDoes) {
  const std::vector<uint64_t> values = single_range_doubles();
  for (const Mode& m : kModes) {
    UnderMode under(m.fe);
    int wrong = 0;
    for (uint64_t bits : values) {
      const uint32_t want = hardware_single(bits);
      const uint32_t got = joydrv::abi::narrow_in_range(bits);
      if (got != want && ++wrong <= 5)
        ADD_FAILURE() << m.name << ": " << std::hex << bits << " gave " << got
                      << ", the hardware " << want;
    }
    EXPECT_EQ(wrong, 0) << m.name;
  }
}

}  // namespace
