/* The host side of each ABI the driver is built for, chosen once: how a
 * host of the build's ABI calls an export and what it sees afterwards. Each
 * folder beside this header holds one ABI's pieces, and its abi.h states
 * them (tools/abi/x86/abi.h lists what every ABI provides):
 *   - for C and C++ hosts, as macros: the ABI's pointer size and the other
 *     x86 one's, their PE machines, the driver file names, the stack
 *     pointer, the order of two stack doubles, the stack cookie;
 *   - for C++ tools and tests, in namespace host: the probe that calls an
 *     export as the ABI's host does (probe.S, probe.h), the call layout
 *     (calls.h, make_call), the floating-point states a host calls in
 *     (fp_states.h), how the result is read (results.h) and the one
 *     verdict on the convention (convention.h);
 *   - for the Wine tests, the sources listed by its sources.cmake.
 * C hosts, which see only the public header's folder, include this file by
 * its path from theirs. */
#ifndef JOYDRV_HOST_ABI_H
#define JOYDRV_HOST_ABI_H

#if defined(__i386__) || defined(_M_IX86)
#include "x86/abi.h"
#elif defined(__x86_64__) || defined(_M_X64)
#include "x86_64/abi.h"
#else
#error "no host ABI for this processor: add a folder to tools/abi"
#endif

#ifdef __cplusplus
#include "abi/abi.h"

namespace host {
// Holds the C hosts' order of two doubles to the seam's one statement of
// the register family's stack order.
constexpr double first_argument(double first, double) { return first; }
static_assert((first_argument(JOY_HOST_TWO_DOUBLES(1.0, 2.0)) == 2.0) ==
                  joydrv::abi::kRegisterPushesLeftToRight,
              "JOY_HOST_TWO_DOUBLES disagrees with the ABI seam's stack order");
}  // namespace host
#endif

#endif
