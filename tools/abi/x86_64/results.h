// What a Win64 host sees of a call it made through the probe: the integer
// or address in RAX, a real result in XMM0.
#pragma once

#include <cstdint>

#include "bits/double_bits.h"
#include "calls.h"
#include "fp_states.h"
#include "probe.h"

namespace host {

using Call = Probe64Call;
using Result = Probe64Result;

// The bits a real result has when the call left none where the ABI puts
// it; XMM0 always holds one on Win64.
constexpr uint64_t kNoReal = 0xFFFFFFFFFFFFFFFFull;

// Lays out a call of the export as a Win64 host makes it, in a state, and
// performs it (the probe is not reentrant: one thread uses it).
inline Call make_call(const probe::ExportInfo& e, const void* function,
                      const probe::ArgValues& a, const FpState& s = default_state()) {
  return probe::make_call64(e, function, a, s.mxcsr, s.x87_cw);
}
inline Result call(const Call& c) {
  Result r = {};
  probe_call64(&c, &r);
  return r;
}

// Returns the integer or address result register.
inline uint64_t result_word(const Result& r) { return r.rax; }

// Returns the real result as the bits of a double: XMM0 itself, or the
// single in its low half widened exactly.
inline uint64_t real_bits(const probe::ExportInfo& e, const Result& r) {
  return e.result == probe::Result::Sgl
             ? joydrv::double_bits_from_single(static_cast<uint32_t>(r.xmm0))
             : r.xmm0;
}

// Returns how many values the call left on the x87 stack, where no result
// travels.
inline uint32_t extra_x87_depth(const probe::ExportInfo&, const Result& r) { return x87_depth(r); }

}  // namespace host
