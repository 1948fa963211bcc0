// Any other target, such as a native build on a processor other than x86:
// real results are plain C++ values and the host's rounding mode is the
// floating-point environment's, which the C++ conversions below follow.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/double_bits.h"

namespace joydrv {
namespace abi {

// Returns the double with these bits.
inline double double_result(uint64_t bits) {
  double result;
  std::memcpy(&result, &bits, sizeof result);
  return result;
}

// Returns the single with these bits.
inline float single_result(uint32_t bits) {
  float result;
  std::memcpy(&result, &bits, sizeof result);
  return result;
}

// Returns a 32-bit integer as a double.
inline double int_result(int32_t value) { return static_cast<double>(value); }

// Returns an axis field divided by 256 as a double, exactly.
inline double field_result(uint32_t field) {
  return double_result(double_bits_from_u32(field, 8));
}

// Rounds a double with a 64-bit integer value by the current rounding mode.
inline int64_t round_to_int64(uint64_t bits) {
  return static_cast<int64_t>(std::llrint(double_result(bits)));
}

// Rounds a double inside the normal single range to single by the current
// rounding mode.
inline uint32_t narrow_in_range(uint64_t bits) {
  volatile double value = double_result(bits);
  const float narrowed = static_cast<float>(value);
  uint32_t result;
  std::memcpy(&result, &narrowed, sizeof result);
  return result;
}

// Reads the bits of a double in memory as one access; on the native
// targets an aligned 64-bit relaxed load is a plain load.
inline uint64_t load_whole(const double& memory) {
  double value;
  __atomic_load(&memory, &value, __ATOMIC_RELAXED);
  return bits_of(value);
}

// Writes the bits of a double to memory as one access, a plain store.
inline void store_whole(double& memory, uint64_t bits) {
  double value = double_result(bits);
  __atomic_store(&memory, &value, __ATOMIC_RELAXED);
}

}  // namespace abi
}  // namespace joydrv

// Arguments are positional: the parameters stand in their own order.
#define JOY_TWO_DOUBLE_PARAMS(first, second) double first, double second
