// What a 32-bit x86 host sees of a call it made through the probe: the
// integer or address in EAX, a real result on top of the x87 stack.
#pragma once

#include <cstdint>

#include "calls.h"
#include "fp_states.h"
#include "probe.h"

namespace host {

using Call = ProbeCall;
using Result = ProbeResult;

// The bits a real result has when the call left none where the ABI puts it.
constexpr uint64_t kNoReal = 0xFFFFFFFFFFFFFFFFull;

// Lays out a call of the export as a host of its family makes it, in a
// state, and performs it (the probe is not reentrant: one thread uses it).
inline Call make_call(const probe::ExportInfo& e, const void* function,
                      const probe::ArgValues& a, const FpState& s = default_state()) {
  return probe::make_call(e, function, a, s.cw);
}
inline Result call(const Call& c) {
  Result r = {};
  probe_call(&c, &r);
  return r;
}

// Returns the integer or address result register.
inline uint64_t result_word(const Result& r) { return r.eax; }

// Returns the real result as the bits of the double it equals (every double
// and single result is one), or kNoReal when the x87 stack holds no single
// value.
inline uint64_t real_bits(const probe::ExportInfo&, const Result& r) {
  return r.x87_depth == 1 ? st0_double_bits(r) : kNoReal;
}

// Returns how many values the call left on the x87 stack beyond its real
// result.
inline uint32_t extra_x87_depth(const probe::ExportInfo& e, const Result& r) {
  return r.x87_depth - (probe::returns_real(e) && r.x87_depth > 0 ? 1 : 0);
}

}  // namespace host
