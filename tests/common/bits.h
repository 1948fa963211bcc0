// Bit views of doubles, singles and result cells, shared by the native and
// the Wine tests. They read and write memory as integer words (the driver's
// own double_bits.h), so that no test value passes the x87 unit on the way
// and a signalling NaN stays as it was.
#pragma once

#include <cstdint>

#include "bits/double_bits.h"

namespace t {

// Returns the bits of a double or a single.
inline uint64_t bits(double d) { return joydrv::bits_of(d); }
inline uint32_t bits(float f) { return joydrv::bits_of(f); }

// Returns the double with these bits.
inline double dbl(uint64_t b) {
  double d;
  joydrv::store_bits(d, b);
  return d;
}

// Returns the bits held by a double cell or a single cell.
inline uint64_t bits_at(const void* cell) {
  return joydrv::bits_of(*static_cast<const double*>(cell));
}
inline uint32_t single_bits_at(const void* cell) {
  return joydrv::bits_of(*static_cast<const float*>(cell));
}

}  // namespace t
