// The fields of doubles and singles, and exact conversions built on them.
// Every part of the library that takes a double or a single apart does it
// here, on its bits, so that no value passes a floating-point unit on the way.
#pragma once

#include <cstdint>

namespace joydrv {

constexpr uint64_t kDoubleSignBit = 0x8000000000000000ull;
constexpr uint64_t kDoubleFractionMask = 0x000FFFFFFFFFFFFFull;
constexpr uint32_t kDoubleMaxBiased = 0x7FF;  // infinities and NaNs
constexpr int32_t kDoubleBias = 1023;
constexpr uint32_t kSingleMaxBiased = 0xFF;
constexpr int32_t kSingleBias = 127;

// A double taken apart: sign, biased exponent field and the 52 fraction bits.
struct DoubleFields {
  bool negative;
  uint32_t biased;
  uint64_t fraction;
};

// Returns the fields of the double with these bits.
constexpr DoubleFields decode_double(uint64_t bits) {
  return {(bits >> 63) != 0, static_cast<uint32_t>(bits >> 52) & kDoubleMaxBiased,
          bits & kDoubleFractionMask};
}

// A single taken apart: sign, biased exponent field and the 23 fraction bits.
struct SingleFields {
  bool negative;
  uint32_t biased;
  uint32_t fraction;
};

// Returns the fields of the single with these bits.
constexpr SingleFields decode_single(uint32_t bits) {
  return {(bits >> 31) != 0, (bits >> 23) & kSingleMaxBiased, bits & 0x007FFFFFu};
}

// Word views of memory that GCC may not treat as a floating-point copy: on
// 32-bit x86 a plain copy of a double goes through the x87 stack, which
// quietens a signalling NaN and raises in a host that unmasks exceptions.
typedef uint32_t __attribute__((__may_alias__)) AliasWord;

// Returns the bits of a double in memory, read as two integer words.
inline uint64_t bits_of(const double& value) {
  const AliasWord* words = reinterpret_cast<const AliasWord*>(&value);
  return static_cast<uint64_t>(words[1]) << 32 | words[0];
}

// Returns the bits of a single in memory, read as an integer word.
inline uint32_t bits_of(const float& value) {
  return *reinterpret_cast<const AliasWord*>(&value);
}

// Stores bits into a double in memory as two integer words.
inline void store_bits(double& target, uint64_t bits) {
  AliasWord* words = reinterpret_cast<AliasWord*>(&target);
  words[0] = static_cast<uint32_t>(bits);
  words[1] = static_cast<uint32_t>(bits >> 32);
}

// Widens a single to a double exactly, on its bits.
constexpr uint64_t double_bits_from_single(uint32_t bits) {
  const SingleFields s = decode_single(bits);
  const uint64_t sign = s.negative ? kDoubleSignBit : 0;
  const uint64_t fraction = s.fraction;
  if (s.biased == kSingleMaxBiased) return sign | 0x7FF0000000000000ull | (fraction << 29);
  if (s.biased != 0)
    return sign | (static_cast<uint64_t>(s.biased - kSingleBias + kDoubleBias) << 52) |
           (fraction << 29);
  if (fraction == 0) return sign;
  // A subnormal single is a normal double: fraction * 2^-149.
  const int top = 63 - __builtin_clzll(fraction);
  return sign | (static_cast<uint64_t>(top - 149 + kDoubleBias) << 52) |
         ((fraction << (52 - top)) & kDoubleFractionMask);
}

// Returns the bits of the double v * 2^-scale for an unsigned 32-bit v,
// exactly: the double has room for every such quotient, and building it on
// its bits keeps the host's precision control out of the result.
constexpr uint64_t double_bits_from_u32(uint32_t v, int scale) {
  if (v == 0) return 0;
  const int top = 31 - __builtin_clz(v);
  const uint64_t fraction = (static_cast<uint64_t>(v) << (52 - top)) & kDoubleFractionMask;
  return (static_cast<uint64_t>(top - scale + kDoubleBias) << 52) | fraction;
}

// Returns the bits of the double equal to a signed 32-bit integer.
constexpr uint64_t double_bits_from_i32(int32_t v) {
  const uint64_t sign = v < 0 ? kDoubleSignBit : 0;
  const uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  return sign | double_bits_from_u32(magnitude, 0);
}

}  // namespace joydrv
