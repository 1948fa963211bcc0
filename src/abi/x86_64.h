// The x86-64 target (Win64, and the native build on x86-64): real results
// travel in XMM0 and the host's rounding mode lives in MXCSR.
//
// Nothing here executes a floating-point instruction that could raise: the
// roundings that follow the host's mode read the rounding control from
// MXCSR and round on the bits with integer operations, so that no mask, FTZ
// or DAZ setting of the host changes a result or lets an exception escape,
// and the results are those of the x87 stores of the 32-bit target under
// the same rounding mode.
#pragma once

#include <xmmintrin.h>

#include <cstdint>
#include <cstring>

#include "bits/double_bits.h"

namespace joydrv {
namespace abi {

// The rounding modes of MXCSR's rounding control (bits 13 and 14), which
// the x87 control word's rounding field encodes the same way.
enum class Rounding : uint32_t { Nearest = 0, Down = 1, Up = 2, TowardZero = 3 };

// Returns the calling thread's rounding mode.
inline Rounding host_rounding() { return static_cast<Rounding>((_mm_getcsr() >> 13) & 3u); }

// Tells whether a magnitude whose dropped part is rest (out of the unit
// 2 * half) rounds up by one unit under the mode; odd says whether the kept
// magnitude is odd, negative whether the value is below zero.
constexpr bool rounds_up(Rounding mode, uint64_t rest, uint64_t half, bool odd, bool negative) {
  if (rest == 0) return false;
  switch (mode) {
    case Rounding::Nearest: return rest > half || (rest == half && odd);
    case Rounding::Down: return negative;
    case Rounding::Up: return !negative;
    case Rounding::TowardZero: break;
  }
  return false;
}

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

// Returns a 32-bit integer as a double: the conversion is exact, so it
// raises nothing and no rounding mode, FTZ or DAZ setting changes it.
inline double int_result(int32_t value) { return static_cast<double>(value); }

// Returns an axis field divided by 256 as a double, exactly: the field
// converts exactly (as a 64-bit integer), and the product by 2^-8 of a
// value below 2^32 is exact and far from the subnormals, so neither step
// raises or depends on the host's MXCSR.
inline double field_result(uint32_t field) {
  return static_cast<double>(static_cast<int64_t>(field)) * 0.00390625;
}

// Rounds a finite double of magnitude below 2^63 (or -2^63 itself) to a
// 64-bit integer by the calling thread's rounding mode, on its bits.
constexpr int64_t round_to_int64(uint64_t bits, Rounding mode) {
  const DoubleFields d = decode_double(bits);
  if (d.biased == 0) {  // zero or subnormal: the integer is 0, or 1 away
    const bool up = rounds_up(mode, d.fraction, ~0ull, false, d.negative);
    return up ? (d.negative ? -1 : 1) : 0;
  }
  const int32_t exponent = static_cast<int32_t>(d.biased) - kDoubleBias;
  const uint64_t significand = d.fraction | (1ull << 52);
  if (exponent >= 52) {  // whole: at most 2^63, which only -2^63 reaches
    const uint64_t magnitude = significand << (exponent - 52);
    return static_cast<int64_t>(d.negative ? 0 - magnitude : magnitude);
  }
  uint64_t kept = 0, rest = significand, half = 1ull << 63;
  if (exponent >= -11) {  // 52 - exponent bits dropped, at most 63
    const int shift = 52 - exponent;
    kept = significand >> shift;
    rest = significand & ((1ull << shift) - 1);
    half = 1ull << (shift - 1);
  } else {
    rest = 1;  // far below one half: only its being non-zero counts
  }
  const uint64_t magnitude = kept + rounds_up(mode, rest, half, kept & 1, d.negative);
  return static_cast<int64_t>(d.negative ? 0 - magnitude : magnitude);
}

// The same, by the calling thread's rounding mode.
inline int64_t round_to_int64(uint64_t bits) { return round_to_int64(bits, host_rounding()); }

// Rounds a double inside the normal single range (at most the largest
// single) to single by the mode, on its bits: a carry out of the fraction
// moves into the exponent, which stays below the infinities.
constexpr uint32_t narrow_in_range(uint64_t bits, Rounding mode) {
  const DoubleFields d = decode_double(bits);
  const uint32_t kept = static_cast<uint32_t>(
                            (d.biased - kDoubleBias + kSingleBias) << 23) |
                        static_cast<uint32_t>(d.fraction >> 29);
  const uint64_t rest = d.fraction & ((1ull << 29) - 1);
  const uint32_t up = rounds_up(mode, rest, 1ull << 28, kept & 1, d.negative);
  return (d.negative ? 0x80000000u : 0) | (kept + up);
}

// The same, by the calling thread's rounding mode.
inline uint32_t narrow_in_range(uint64_t bits) { return narrow_in_range(bits, host_rounding()); }

// A view of a double's memory as one 64-bit word.
typedef uint64_t __attribute__((__may_alias__)) AliasQuad;

// Reads the bits of a double from memory as one aligned 64-bit access.
inline uint64_t load_whole(const double& memory) {
  return __atomic_load_n(reinterpret_cast<const AliasQuad*>(&memory), __ATOMIC_RELAXED);
}

// Writes the bits of a double to memory as one aligned 64-bit access.
inline void store_whole(double& memory, uint64_t bits) {
  __atomic_store_n(reinterpret_cast<AliasQuad*>(&memory), bits, __ATOMIC_RELAXED);
}

// The thread's TEB, as a 64-bit Windows thread sees it through GS: the TLS
// slots 0 to 63 in place from 0x1480, the address of the expansion slots
// (64 on) at 0x1780, and the ThreadLocalStoragePointer (each module's
// static TLS data by the module's TLS index) at 0x58. The reads are
// volatile: a slot changes under TlsSetValue, which the compiler cannot
// see. The native build has no TEB and never calls them.

// Returns the calling thread's TLS slot `index`, below 64.
inline void* teb_tls_slot(uint32_t index) {
  void* value;
  const uint64_t wide = index;  // a 64-bit index register, its high half zero
  __asm__ volatile("movq %%gs:0x1480(,%1,8), %0" : "=r"(value) : "r"(wide));
  return value;
}

// Returns the calling thread's expansion slots (slot 64 first), or null
// while the thread has none.
inline void* const* teb_tls_expansion() {
  void* const* slots;
  __asm__ volatile("movq %%gs:0x1780, %0" : "=r"(slots));
  return slots;
}

// Returns the calling thread's static TLS data of each module by TLS index,
// or null.
inline void* const* teb_static_tls() {
  void* const* vector;
  __asm__ volatile("movq %%gs:0x58, %0" : "=r"(vector));
  return vector;
}

}  // namespace abi
}  // namespace joydrv

// Arguments are positional: the parameters stand in their own order.
namespace joydrv::abi {
constexpr bool kRegisterPushesLeftToRight = false;
}  // namespace joydrv::abi
#define JOY_TWO_DOUBLE_PARAMS(first, second) double first, double second
