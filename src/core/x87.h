// Bit-exact movement of doubles and singles between memory and the x87 stack.
//
// Loading a subnormal or signalling-NaN double or single from 32- or 64-bit
// memory raises the denormal or invalid-operation exception in a host that
// unmasks it, and an arithmetic conversion would round under the host's
// precision control. Every double and single is a normal or special value
// of the 80-bit format, and a load of that format raises neither exception,
// so values are widened on their bits in software and loaded from there.
#pragma once

#include <cstdint>
#include <cstring>

namespace joydrv {

// The 80-bit extended format as it lies in memory: significand with explicit
// integer bit, then sign and 15-bit exponent.
struct Ext80Bits {
  uint64_t significand;
  uint16_t sign_exponent;
};

// Word views of memory that GCC may not treat as a floating-point copy: a
// plain memcpy of a double is done with an x87 load and store, which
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

// Widens a double to the 80-bit format exactly, on its bits.
inline Ext80Bits widen_double(uint64_t bits) {
  const uint16_t sign = static_cast<uint16_t>((bits >> 48) & 0x8000u);
  const uint32_t exponent = static_cast<uint32_t>(bits >> 52) & 0x7FFu;
  const uint64_t fraction = bits & 0x000FFFFFFFFFFFFFull;
  if (exponent == 0x7FF)  // infinity or NaN; a NaN keeps payload and quiet bit
    return {0x8000000000000000ull | (fraction << 11),
            static_cast<uint16_t>(sign | 0x7FFF)};
  if (exponent != 0)
    return {0x8000000000000000ull | (fraction << 11),
            static_cast<uint16_t>(sign | (exponent - 1023 + 16383))};
  if (fraction == 0) return {0, sign};
  // A subnormal double becomes a normal extended value: shift its leading
  // one up to the integer bit and lower the exponent to match.
  const int shift = __builtin_clzll(fraction);
  return {fraction << shift, static_cast<uint16_t>(sign | (15372 - shift))};
}

// Widens a single to the 80-bit format exactly, on its bits.
inline Ext80Bits widen_single(uint32_t bits) {
  const uint16_t sign = static_cast<uint16_t>((bits >> 16) & 0x8000u);
  const uint32_t exponent = (bits >> 23) & 0xFFu;
  const uint64_t fraction = bits & 0x007FFFFFu;
  if (exponent == 0xFF)
    return {0x8000000000000000ull | (fraction << 40),
            static_cast<uint16_t>(sign | 0x7FFF)};
  if (exponent != 0)
    return {0x8000000000000000ull | (fraction << 40),
            static_cast<uint16_t>(sign | (exponent - 127 + 16383))};
  if (fraction == 0) return {0, sign};
  const int shift = __builtin_clzll(fraction);
  return {fraction << shift, static_cast<uint16_t>(sign | (16297 - shift))};
}

// Returns the double with these bits as a real result: on i686 it is loaded
// onto the x87 stack from the 80-bit format, so no pattern raises.
inline double double_result(uint64_t bits) {
#if defined(__i386__)
  const Ext80Bits wide = widen_double(bits);
  double result;
  __asm__("fldt %1" : "=t"(result) : "m"(wide));
  return result;
#else
  double result;
  std::memcpy(&result, &bits, sizeof result);
  return result;
#endif
}

// Returns the single with these bits as a real result, loaded as above.
inline float single_result(uint32_t bits) {
#if defined(__i386__)
  const Ext80Bits wide = widen_single(bits);
  float result;
  __asm__("fldt %1" : "=t"(result) : "m"(wide));
  return result;
#else
  float result;
  std::memcpy(&result, &bits, sizeof result);
  return result;
#endif
}

// Returns a 32-bit integer as a real result. On i686 it is loaded with the
// x87 integer load, which is exact and raises nothing, from one 32-bit word:
// building the 80-bit pattern from three stores first would stall the load.
inline double int_result(int32_t value) {
#if defined(__i386__)
  double result;
  __asm__("fildl %1" : "=t"(result) : "m"(value));
  return result;
#else
  return static_cast<double>(value);
#endif
}

// Widens a single to a double exactly, on its bits.
inline uint64_t double_bits_from_single(uint32_t bits) {
  const uint64_t sign = static_cast<uint64_t>(bits & 0x80000000u) << 32;
  const uint32_t exponent = (bits >> 23) & 0xFFu;
  const uint64_t fraction = bits & 0x007FFFFFu;
  if (exponent == 0xFF) return sign | 0x7FF0000000000000ull | (fraction << 29);
  if (exponent != 0)
    return sign | (static_cast<uint64_t>(exponent - 127 + 1023) << 52) |
           (fraction << 29);
  if (fraction == 0) return sign;
  // A subnormal single is a normal double: fraction * 2^-149.
  const int top = 63 - __builtin_clzll(fraction);
  return sign | (static_cast<uint64_t>(top - 149 + 1023) << 52) |
         ((fraction << (52 - top)) & 0x000FFFFFFFFFFFFFull);
}

// Returns the bits of the double v * 2^-scale for an unsigned 32-bit v,
// exactly: the double has room for every such quotient, and building it on
// its bits keeps the host's precision control out of the result.
inline uint64_t double_bits_from_u32(uint32_t v, int scale) {
  if (v == 0) return 0;
  const int top = 31 - __builtin_clz(v);
  const uint64_t fraction = (static_cast<uint64_t>(v) << (52 - top)) &
                            0x000FFFFFFFFFFFFFull;
  return (static_cast<uint64_t>(top - scale + 1023) << 52) | fraction;
}

// Returns the bits of the double equal to a signed 32-bit integer.
inline uint64_t double_bits_from_i32(int32_t v) {
  const uint64_t sign = v < 0 ? 0x8000000000000000ull : 0;
  const uint32_t magnitude =
      v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  return sign | double_bits_from_u32(magnitude, 0);
}

}  // namespace joydrv
