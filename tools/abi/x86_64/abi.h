/* The host side of x86-64 Windows (joydrv64.dll): one calling convention
 * for all three families, integers and addresses in RCX, RDX, R8, R9 and
 * reals in XMM0 to XMM3 by position, results in RAX or XMM0; the host's
 * rounding mode and exception masks in MXCSR. Provides what
 * tools/abi/x86/abi.h lists. */
#ifndef JOYDRV_HOST_ABI_X86_64_H
#define JOYDRV_HOST_ABI_X86_64_H

#define JOY_HOST_BITS 64
#define JOY_HOST_OTHER_BITS 32
#define JOY_HOST_MACHINE 0x8664       /* IMAGE_FILE_MACHINE_AMD64 */
#define JOY_HOST_OTHER_MACHINE 0x014C /* IMAGE_FILE_MACHINE_I386 */
#define JOY_HOST_DRIVER "joydrv64.dll"
#define JOY_HOST_SIMULATED_DRIVER "joysim64.dll"
#define JOY_HOST_FAILING_DRIVER "joyfail64.dll"
#define JOY_HOST_STACK_POINTER(v) __asm__ volatile("movq %%rsp, %0" : "=r"(v))
/* Arguments are positional: channel first. */
#define JOY_HOST_TWO_DOUBLES(channel, value) channel, value
#define JOY_HOST_COOKIE_CHECK
#define JOY_HOST_COOKIE 0x2B992DDFA232ull

#ifdef __cplusplus
#include <cstdint>

#include "convention.h"
#include "results.h"

namespace host {

// Converts a NaN to an integer: the invalid-operation fault that no adapter
// may raise, for a test that shows a fault watch sees one.
inline void raise_invalid_store() {
  static const uint32_t quiet_nan[2] = {0, 0x7FF80000u};
  int64_t out;
  __asm__ volatile("cvtsd2si %1, %0" : "=r"(out) : "m"(quiet_nan));
}

}  // namespace host
#endif

#endif
