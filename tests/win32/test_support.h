// Small helpers shared by the Wine tests: typed signatures of the exports
// and bit-level views of doubles and singles.
#pragma once

#include <cstdint>
#include <cstring>

#include "joydrv32.h"

namespace t {

using RegInt = JOYDRV_REGISTER int32_t (*)(int32_t);
using RegIntInt = JOYDRV_REGISTER int32_t (*)(int32_t, int32_t);
using RegDbl = JOYDRV_REGISTER double (*)(int32_t);
using RegIntDbl = JOYDRV_REGISTER double (*)(int32_t, double);
using RegName = JOYDRV_REGISTER const char* (*)(int32_t);
using RegText = JOYDRV_REGISTER const char* (*)();

inline uint64_t bits(double d) {
  uint64_t b;
  std::memcpy(&b, &d, 8);
  return b;
}
inline double dbl(uint64_t b) {
  double d;
  std::memcpy(&d, &b, 8);
  return d;
}
inline uint32_t bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

// Bit views of a result cell, double or single, read as integers.
inline uint64_t bits_at(const void* cell) {
  uint64_t b;
  std::memcpy(&b, cell, 8);
  return b;
}
inline uint32_t single_bits_at(const void* cell) {
  uint32_t b;
  std::memcpy(&b, cell, 4);
  return b;
}

}  // namespace t
