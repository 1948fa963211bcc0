// The ABI seam: everything that differs between the targets the driver is
// built for lives in one header per target, behind the same interface.
//
// Each target header defines, in namespace joydrv::abi:
//   double double_result(uint64_t bits)   a double result, bit for bit
//   float single_result(uint32_t bits)    a single result, bit for bit
//   double int_result(int32_t value)      an integer result as a double
//   double field_result(uint32_t field)   an axis field / 256 as a double
//   int64_t round_to_int64(uint64_t bits) the host's rounding of a double
//                                         with a 64-bit integer value
//   uint32_t narrow_in_range(uint64_t)    the host's rounding of a double in
//                                         the normal single range to single
//   uint64_t load_whole(const double&)    a double's bits read, and
//   void store_whole(double&, uint64_t)   written, as one 64-bit access
//   kRegisterPushesLeftToRight            whether the register family
//                                         pushes its stack arguments left
//                                         to right (the C++ parameters of
//                                         its forms then stand reversed)
//   void* teb_tls_slot(uint32_t index)    on Windows, the calling thread's
//                                         TLS slot below 64, read in its TEB
//   void* const* teb_tls_expansion()      its TLS slots from 64 on, or null
//   void* const* teb_static_tls()         its modules' static TLS data by
//                                         TLS index, or null
//   JOY_TWO_DOUBLE_PARAMS(first, second)  the parameter list of a register-
//                                         family form with two doubles
// Every result these return must raise no floating-point exception in any
// state the host may have set; the rounding follows the host's mode where
// the host keeps it. Only the two roundings may signal, and only on 32-bit
// x86, where they are the x87 stores: a host that unmasks the precision
// exception gets it inside the call. The calling conventions themselves are
// spelled by the JOYDRV_* macros of the public header, which hosts compile
// too.
#pragma once

#if defined(__i386__)
#include "abi/x86.h"
#elif defined(__x86_64__)
#include "abi/x86_64.h"
#else
#error "no ABI seam for this processor: add a header to src/abi"
#endif

namespace joydrv::abi {
// Holds JOY_TWO_DOUBLE_PARAMS to kRegisterPushesLeftToRight: the parameter
// named first receives the second argument exactly when the list is
// reversed.
constexpr double first_of_two(JOY_TWO_DOUBLE_PARAMS(first, second)) {
  static_cast<void>(second);
  return first;
}
static_assert((first_of_two(1.0, 2.0) == 2.0) == kRegisterPushesLeftToRight,
              "JOY_TWO_DOUBLE_PARAMS disagrees with kRegisterPushesLeftToRight");
}  // namespace joydrv::abi
