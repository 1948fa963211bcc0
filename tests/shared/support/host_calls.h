// Calls of the driver's exports exactly as a host of the build's ABI makes
// them, through that ABI's assembly probe, and what the host sees of them:
// the tests that hold for both ABIs are written on these. The ABI's folder
// (tools/abi/host_abi.h chooses it) gives FpState and its lists:
// default_state(), unmasked_state(), reference_state(rounding),
// precision_states(), rounding_and_mask_states() and every_fp_state(); its
// host_calls.cpp implements what is declared here and not defined.
#pragma once

#include <cstdint>
#include <string>

#include "arg_values.h"
#include "dll_fixture.h"
#include "fp_state_loop.h"
#include "host_abi.h"
#include "typed_calls.h"

namespace t {

using HostResult = host::Result;
using host::FpState;
using host::default_state;
using host::every_fp_state;
using host::precision_states;
using host::reference_state;
using host::rounding_and_mask_states;
using host::unmasked_state;

// Calls an export of the driver under test through the probe, in a state;
// fails the caller's test, at the caller's line, if it is not exported. The
// probe is not reentrant: one thread of the program uses it.
HostResult host_call(const joydrv::ExportInfo& e, const probe::ArgValues& a,
                     const FpState& s = default_state(), const char* file = __builtin_FILE(),
                     int line = __builtin_LINE());
HostResult host_call(const char* name, const probe::ArgValues& a,
                     const FpState& s = default_state(), const char* file = __builtin_FILE(),
                     int line = __builtin_LINE());

// Calls a function without arguments through the probe, in a state.
HostResult host_call_function(const void* function, const FpState& s);

// Returns the integer or address result register (EAX, RAX).
using host::result_word;

// Returns the real result as the host's register holds it: the 80 bits on
// top of the x87 stack on 32-bit x86, the double in XMM0 on x86-64 (a
// single result widened exactly); and the same for a double or a single.
std::string real_result(const joydrv::ExportInfo& e, const HostResult& r);
std::string real_of_double(uint64_t bits);
std::string real_of_single(uint32_t bits);

// Shows a real as real_result gives it, by its bits and its value.
std::string real_text(const std::string& real);

// Returns real_text of the call's real result, or the depth of the x87
// stack when the call left it wrong for a real result.
std::string seen_real(const joydrv::ExportInfo& e, const HostResult& r);

// Returns the call's real result as a double (exact: it came from one).
double real_double(const joydrv::ExportInfo& e, const HostResult& r);

// Describes what the call broke of the floating-point state it was made
// in (the control words the ABI keeps, and MXCSR's flags), or nothing: the
// state part of the ABI's verdict.
inline std::string state_fault(const HostResult& r, const FpState& s) {
  probe::Verdict v;
  host::judge_state(v, r, s, probe::StickyFlags::Kept);
  return v.broken();
}

// Describes what the call broke of the ABI's convention for the export's
// row (the stack, the callee-saved registers, the x87 stack, the state),
// or nothing: the ABI's verdict, which joycheck gives too.
inline std::string convention_fault(const joydrv::ExportInfo& e, const HostResult& r,
                                    const FpState& s) {
  return host::convention_verdict(e, r, s, probe::StickyFlags::Kept).broken();
}

// Describes a call's result by what the host sees: an integer, the bits of
// a real, a library text, the content of a result cell, or a number text.
std::string seen(const joydrv::ExportInfo& e, const HostResult& r);

// Returns what a typed call gave as the probe records it, so that seen
// describes both alike.
HostResult as_probed(const joydrv::ExportInfo& e, const TypedResult& typed);

}  // namespace t
