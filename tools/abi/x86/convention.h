// The one verdict on a 32-bit x86 call's convention, which joycheck and the
// tests share: the bytes the callee removed, EBX, ESI, EDI and EBP, one
// value on the x87 stack for a real result and none otherwise, and the
// caller's x87 control word.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "results.h"
#include "verdict.h"  // tools/probe: the form of the verdict

namespace host {

// The states joycheck judges every export's convention in: the three
// precision controls, to nearest, everything masked; and how its messages
// name one.
inline std::vector<FpState> convention_states() { return precision_states(); }
inline std::string state_words(const FpState& s) {
  char text[24];
  std::snprintf(text, sizeof text, "control word %04X", s.cw);
  return text;
}

// Judges the floating-point state a call made in state s left: the x87
// control word. The x87 status word is no part of the convention, so no
// sticky flags are judged here.
inline void judge_state(probe::Verdict& v, const Result& r, const FpState& s,
                        probe::StickyFlags) {
  v.judge(probe::Aspect::State, (r.control_word_after & 0xFFFF) == s.cw,
          "control word became %04X", r.control_word_after & 0xFFFF);
}

// Judges the call of the export made in state s by what it left behind.
inline probe::Verdict convention_verdict(const probe::ExportInfo& e, const Result& r,
                                         const FpState& s, probe::StickyFlags flags) {
  using probe::Aspect;
  probe::Verdict v;
  const int removed = e.family == probe::Family::Cdecl ? 0 : e.bytes_removed;
  v.judge(Aspect::Stack, r.bytes_removed == removed, "removed %d bytes, expected %d",
          r.bytes_removed, removed);
  v.judge(Aspect::Registers,
          r.ebx == kProbeEbx && r.esi == kProbeEsi && r.edi == kProbeEdi && r.ebp == kProbeEbp,
          "EBX, ESI, EDI or EBP changed");
  const uint32_t depth = probe::returns_real(e) ? 1 : 0;
  v.judge(Aspect::X87Stack, r.x87_depth == depth,
          "%u values left on the x87 stack, expected %u", r.x87_depth, depth);
  judge_state(v, r, s, flags);
  return v;
}

// Checks what the ABI needs of an export beyond its calls, calling
// check(ok, words) for each: nothing on 32-bit x86, where an exception
// unwinds through the thread's chain of registration records.
template <class Check>
void check_beyond_call(const probe::ExportInfo&, const void*, Check&&) {}

}  // namespace host
