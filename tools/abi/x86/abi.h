/* The host side of 32-bit x86 (joydrv32.dll): three calling conventions,
 * the register, stdcall and cdecl families of the export table; integer
 * and address results in EAX, real results on the x87 stack; the host's
 * rounding mode and exception masks in the x87 control word.
 *
 * What every ABI's abi.h provides, C and C++:
 *   JOY_HOST_BITS, JOY_HOST_OTHER_BITS      the pointer size of the ABI and
 *                                           of the other x86 one
 *   JOY_HOST_MACHINE, JOY_HOST_OTHER_MACHINE
 *                                           their PE header Machine fields
 *   JOY_HOST_DRIVER, JOY_HOST_SIMULATED_DRIVER, JOY_HOST_FAILING_DRIVER
 *                                           the shipped driver's file name,
 *                                           the simulated joystick's and
 *                                           that of the tests' build whose
 *                                           storage services fail
 *   JOY_HOST_STACK_POINTER(v)               reads the stack pointer into v
 *   JOY_HOST_TWO_DOUBLES(channel, value)    the arguments of sadouble and
 *                                           sbdouble in joydrv32.h's order
 *   JOY_HOST_COOKIE_CHECK, JOY_HOST_COOKIE  the convention of the /GS stack
 *                                           cookie's check and its value
 * and C++ only, in namespace host: FpState and its lists (fp_states.h);
 * Call, Result, make_call, call, result_word, real_bits, extra_x87_depth
 * and kNoReal (results.h); convention_verdict, judge_state,
 * check_beyond_call, convention_states and state_words (convention.h);
 * raise_invalid_store. The ABI's own probe (probe.h, probe.S) and call
 * layout (calls.h) are beneath them, and its part of the Wine tests'
 * support is listed by sources.cmake. */
#ifndef JOYDRV_HOST_ABI_X86_H
#define JOYDRV_HOST_ABI_X86_H

#define JOY_HOST_BITS 32
#define JOY_HOST_OTHER_BITS 64
#define JOY_HOST_MACHINE 0x014C       /* IMAGE_FILE_MACHINE_I386 */
#define JOY_HOST_OTHER_MACHINE 0x8664 /* IMAGE_FILE_MACHINE_AMD64 */
#define JOY_HOST_DRIVER "joydrv32.dll"
#define JOY_HOST_SIMULATED_DRIVER "joysim32.dll"
#define JOY_HOST_FAILING_DRIVER "joyfail32.dll"
#define JOY_HOST_STACK_POINTER(v) __asm__ volatile("movl %%esp, %0" : "=r"(v))
/* The register family pushes left to right, C compilers right to left: the
 * header declares the two doubles value first. */
#define JOY_HOST_TWO_DOUBLES(channel, value) value, channel
#define JOY_HOST_COOKIE_CHECK __fastcall
#define JOY_HOST_COOKIE 0xBB40E64Eu

#ifdef __cplusplus
#include <cstdint>

#include "convention.h"
#include "results.h"

namespace host {

// Stores a NaN as an integer and waits: the invalid-operation fault that
// no adapter may raise, for a test that shows a fault watch sees one.
inline void raise_invalid_store() {
  static const uint32_t quiet_nan[2] = {0, 0x7FF80000u};
  int64_t out;
  __asm__ volatile("fldl %1\n\tfistpll %0\n\tfwait" : "=m"(out) : "m"(quiet_nan));
}

}  // namespace host
#endif

#endif
