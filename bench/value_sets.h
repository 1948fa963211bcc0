// The values both benchmarks convert: the same sets, from the same fixed
// seeds, in joybench (Windows) and in the native benchmark.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bits/double_bits.h"
#include "numbers/numtext.h"

namespace bench {

constexpr int kSetSize = 4096;  // a power of two: loops walk a set with i & (size - 1)

// Doubles with their bits, or texts, kSetSize of them.
struct ValueSet {
  std::vector<double> values;
  std::vector<uint64_t> bits;
  std::vector<std::string> texts;
  std::vector<const char*> text_ptrs;
};

struct ValueSets {
  ValueSet axis;          // axis readings field / 256, fields below 65536
  ValueSet replies;       // the out-of-range replies and the 0/1 results
  ValueSet random;        // random bit patterns: every finite double alike
  ValueSet axis_texts;    // the number texts of the axis readings
  ValueSet random_texts;  // the number texts of the random doubles
  ValueSet short_texts;   // short decimals as hosts type them
};

// The decimal exponents at which the cost of the number text is shown.
constexpr int kExponents[] = {-324, -320, -310, -300, -250, -200, -150, -100, -50, -20,
                              -10,  -5,   -2,   -1,   0,    1,    2,    5,    10,  14,
                              15,   16,   20,   50,   100,  150,  200,  250,  300, 308};

using joydrv::bits_of;

// Returns the double with the given bits.
inline double double_of(uint64_t bits) {
  double x;
  joydrv::store_bits(x, bits);
  return x;
}

// Tells whether a double is finite, on its bits.
inline bool finite(uint64_t bits) {
  return joydrv::decode_double(bits).biased != joydrv::kDoubleMaxBiased;
}

// A small fixed-seed generator (xorshift): the same numbers on every run.
inline uint64_t next_random(uint64_t& state) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

// Returns the number text the library writes for a double.
inline std::string number_text(double x) {
  char text[joydrv::kNumberTextSize];
  joydrv::CHAINEDENOMBRE(bits_of(x), text);
  return text;
}

// Fills a set with kSetSize doubles taken cyclically from the given ones.
inline void fill_doubles(ValueSet& set, const std::vector<double>& from) {
  for (int i = 0; i < kSetSize; ++i) {
    set.values.push_back(from[i % from.size()]);
    set.bits.push_back(bits_of(set.values.back()));
  }
}

// Fills a set with kSetSize texts taken cyclically from the given ones.
inline void fill_texts(ValueSet& set, const std::vector<std::string>& from) {
  for (int i = 0; i < kSetSize; ++i) set.texts.push_back(from[i % from.size()]);
  for (const std::string& t : set.texts) set.text_ptrs.push_back(t.c_str());
}

// Builds every set from its fixed seed.
inline ValueSets make_value_sets() {
  ValueSets sets;
  uint64_t state = 0x9E3779B97F4A7C15ull;
  std::vector<double> axis, random;
  for (int i = 0; i < kSetSize; ++i)
    axis.push_back(static_cast<double>(next_random(state) & 0xFFFF) / 256.0);
  while (random.size() < static_cast<size_t>(kSetSize)) {
    const uint64_t b = next_random(state);
    if (finite(b)) random.push_back(double_of(b));
  }
  fill_doubles(sets.axis, axis);
  fill_doubles(sets.replies, {777.0, -777.0, 0.0, 1.0});
  fill_doubles(sets.random, random);

  std::vector<std::string> axis_texts, random_texts;
  for (double x : axis) axis_texts.push_back(number_text(x));
  for (double x : random) random_texts.push_back(number_text(x));
  fill_texts(sets.axis_texts, axis_texts);
  fill_texts(sets.random_texts, random_texts);
  fill_texts(sets.short_texts, {"12", "3.5", "-0.25", "0", "1", "2", "255", "-3", "0.125",
                                "10", "99.5", "7", "-12.5", "0.01", "1000", "42"});
  return sets;
}

// Returns a set of doubles with random 15-digit significands at the decimal
// exponent e; subnormals at the bottom of the range have fewer distinct ones.
inline ValueSet exponent_set(int e) {
  uint64_t state = 0xD1B54A32D192ED03ull ^ static_cast<uint64_t>(e + 1000);
  std::vector<double> found;
  for (int i = 0; found.size() < 256 && i < 4096; ++i) {
    const uint64_t r = next_random(state);
    char text[48];
    std::snprintf(text, sizeof text, "%d.%014llue%d", static_cast<int>(1 + r % 9),
                  static_cast<unsigned long long>((r >> 8) % 100000000000000ull), e);
    const double x = std::strtod(text, nullptr);
    if (x != 0.0 && finite(bits_of(x))) found.push_back(x);
  }
  if (found.empty()) found.push_back(double_of(1));
  ValueSet set;
  fill_doubles(set, found);
  return set;
}

}  // namespace bench
