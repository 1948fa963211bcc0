// The 32-bit x86 target: real results travel on the x87 register stack and
// the host's rounding mode lives in the x87 control word.
//
// Loading a subnormal or signalling-NaN double or single from 32- or 64-bit
// memory raises the denormal or invalid-operation exception in a host that
// unmasks it, and an arithmetic conversion would round under the host's
// precision control. Every double and single is a normal or special value
// of the 80-bit format, and a load of that format raises neither exception,
// so values are widened on their bits in software and loaded from there.
// The two headers of the seam are the only files of the driver with inline
// assembly.
#pragma once

#include <cstdint>

#include "bits/double_bits.h"

namespace joydrv {
namespace abi {

// The 80-bit extended format as it lies in memory: significand with explicit
// integer bit, then sign and 15-bit exponent.
struct Ext80Bits {
  uint64_t significand;
  uint16_t sign_exponent;
};

// Widens a binary value with FractionBits fraction bits and exponent bias
// Bias, given by its sign and fields, to the 80-bit format exactly.
template <int FractionBits, int Bias, uint32_t MaxBiased>
inline Ext80Bits widen(uint16_t sign, uint32_t biased, uint64_t fraction) {
  constexpr uint64_t kIntegerBit = 0x8000000000000000ull;
  if (biased == MaxBiased)  // infinity or NaN; a NaN keeps payload and quiet bit
    return {kIntegerBit | (fraction << (63 - FractionBits)), static_cast<uint16_t>(sign | 0x7FFF)};
  if (biased != 0)
    return {kIntegerBit | (fraction << (63 - FractionBits)),
            static_cast<uint16_t>(sign | (biased - Bias + 16383))};
  if (fraction == 0) return {0, sign};
  // A subnormal becomes a normal extended value: shift its leading one up
  // to the integer bit and lower the exponent to match.
  const int shift = __builtin_clzll(fraction);
  return {fraction << shift, static_cast<uint16_t>(sign | (16383 + 64 - Bias - FractionBits - shift))};
}

// Widens a double to the 80-bit format exactly, on its bits.
inline Ext80Bits widen_double(uint64_t bits) {
  const DoubleFields d = decode_double(bits);
  return widen<52, kDoubleBias, kDoubleMaxBiased>(static_cast<uint16_t>((bits >> 48) & 0x8000u),
                                                  d.biased, d.fraction);
}

// Widens a single to the 80-bit format exactly, on its bits.
inline Ext80Bits widen_single(uint32_t bits) {
  const SingleFields f = decode_single(bits);
  return widen<23, kSingleBias, kSingleMaxBiased>(static_cast<uint16_t>((bits >> 16) & 0x8000u),
                                                  f.biased, f.fraction);
}

// Loads an 80-bit value onto the x87 stack as a real result of type Real;
// a load of this format raises nothing for any value.
template <typename Real>
inline Real load_extended(const Ext80Bits& wide) {
  Real result;
  __asm__("fldt %1" : "=t"(result) : "m"(wide));
  return result;
}

// Returns the double with these bits as a real result, so no pattern raises.
inline double double_result(uint64_t bits) { return load_extended<double>(widen_double(bits)); }

// Returns the single with these bits as a real result, so no pattern raises.
inline float single_result(uint32_t bits) { return load_extended<float>(widen_single(bits)); }

// Returns a 32-bit integer as a real result, loaded with the x87 integer
// load, which is exact and raises nothing, from one 32-bit word: building
// the 80-bit pattern from three stores first would stall the load.
inline double int_result(int32_t value) {
  double result;
  __asm__("fildl %1" : "=t"(result) : "m"(value));
  return result;
}

// The same for a field of 2^24 or more, kept out of line so that the
// common path of a read saves no registers for it.
__attribute__((noinline, cold)) inline double wide_field_result(uint32_t field) {
  return double_result(double_bits_from_u32(field, 8));
}

// Returns an axis field divided by 256 as a real result, exactly.
inline double field_result(uint32_t field) {
  if (field < (1u << 24)) {
    // A field below 2^24 and its quotient by 256 have at most 24 significant
    // bits: the integer load and the product are exact under every precision
    // control and rounding mode, and raise nothing. It saves building the
    // double on its bits, whose load from three stores stalls.
    static const float kOneIn256 = 0.00390625f;
    const int32_t whole = static_cast<int32_t>(field);
    double result;
    __asm__("fildl %1\n\tfmuls %2" : "=t"(result) : "m"(whole), "m"(kOneIn256));
    return result;
  }
  return wide_field_result(field);
}

// Stores the value of a double as a 64-bit integer with the x87 integer
// store, rounding by the calling thread's rounding mode. The value is loaded
// from the 80-bit format so that a subnormal raises nothing; the caller has
// checked that the value has a 64-bit integer value, so the store cannot be
// invalid. A value with a fraction makes the store inexact: a host that
// unmasks the precision exception gets it at the fwait, inside the call,
// rather than at its own next x87 instruction.
inline int64_t round_to_int64(uint64_t bits) {
  const Ext80Bits wide = widen_double(bits);
  int64_t result;
  __asm__("fldt %1\n\tfistpll %0\n\tfwait" : "=m"(result) : "m"(wide));
  return result;
}

// Rounds a double inside the normal single range to single with the x87
// store, by the caller's rounding mode. It can raise only the precision
// exception, and only for a value that single precision does not hold; an
// unmasked one is delivered at the fwait, inside the call.
inline uint32_t narrow_in_range(uint64_t bits) {
  const Ext80Bits wide = widen_double(bits);
  uint32_t result;
  __asm__("fldt %1\n\tfstps %0\n\tfwait" : "=m"(result) : "m"(wide));
  return result;
}

// Reads the bits of a double in memory as one aligned 64-bit access, so that
// a write by another thread is seen whole or not at all: the x87 integer load
// and store of 64 bits, which are exact for every bit pattern and raise
// nothing under any control word.
inline uint64_t load_whole(const double& memory) {
  uint64_t bits;
  __asm__("fildll %1\n\tfistpll %0" : "=m"(bits) : "m"(memory));
  return bits;
}

// Writes the bits of a double to memory as one aligned 64-bit access, in the
// same way.
inline void store_whole(double& memory, uint64_t bits) {
  __asm__("fildll %1\n\tfistpll %0" : "=m"(memory) : "m"(bits));
}

// The thread's TEB, as a 32-bit Windows thread sees it through FS: the TLS
// slots 0 to 63 in place from 0xE10, the address of the expansion slots
// (64 on) at 0xF94, and the ThreadLocalStoragePointer (each module's static
// TLS data by the module's TLS index) at 0x2C. The reads are volatile: a
// slot changes under TlsSetValue, which the compiler cannot see.

// Returns the calling thread's TLS slot `index`, below 64.
inline void* teb_tls_slot(uint32_t index) {
  void* value;
  __asm__ volatile("movl %%fs:0xE10(,%1,4), %0" : "=r"(value) : "r"(index));
  return value;
}

// Returns the calling thread's expansion slots (slot 64 first), or null
// while the thread has none.
inline void* const* teb_tls_expansion() {
  void* const* slots;
  __asm__ volatile("movl %%fs:0xF94, %0" : "=r"(slots));
  return slots;
}

// Returns the calling thread's static TLS data of each module by TLS index,
// or null.
inline void* const* teb_static_tls() {
  void* const* vector;
  __asm__ volatile("movl %%fs:0x2C, %0" : "=r"(vector));
  return vector;
}

}  // namespace abi
}  // namespace joydrv

// The register family pushes its stack arguments left to right, GCC right to
// left: a register-family form with two doubles therefore lists its C++
// parameters in reverse, second first, so that the second is the one next
// to the return address and the first the deeper one, as hosts push them.
// The probe's call layout and the exports' C types read the same fact.
namespace joydrv::abi {
constexpr bool kRegisterPushesLeftToRight = true;
}  // namespace joydrv::abi
#define JOY_TWO_DOUBLE_PARAMS(first, second) double second, double first
