// The one verdict on a Win64 call's convention, which joycheck and the
// tests share: RBX, RBP, RDI, RSI, R12 to R15 and XMM6 to XMM15 kept, RSP
// back where it was, MXCSR and the x87 control word as the call found
// them, and the x87 stack empty.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "results.h"
#include "verdict.h"  // tools/probe: the form of the verdict

namespace host {

// The states joycheck judges every export's convention in: MXCSR with
// every exception masked, rounding to nearest and down, and with none
// masked; and how its messages name one.
inline std::vector<FpState> convention_states() {
  return {{0x1F80, 0}, {0x3F80, 1}, {0x0000, 0}};
}
inline std::string state_words(const FpState& s) {
  char text[24];
  std::snprintf(text, sizeof text, "MXCSR %04X", static_cast<unsigned>(s.mxcsr));
  return text;
}

// Judges the floating-point state a call made in state s left: MXCSR,
// its sticky flags too unless the caller leaves them out, and the x87
// control word.
inline void judge_state(probe::Verdict& v, const Result& r, const FpState& s,
                        probe::StickyFlags flags) {
  const uint32_t judged = flags == probe::StickyFlags::Kept ? 0xFFFFu : 0xFFC0u;
  v.judge(probe::Aspect::State, (r.mxcsr_after & judged) == (s.mxcsr & judged),
          "MXCSR became %04X", static_cast<unsigned>(r.mxcsr_after));
  v.judge(probe::Aspect::State, r.x87_cw_after == s.x87_cw, "x87 control word became %04X",
          static_cast<unsigned>(r.x87_cw_after));
}

// Judges the call of the export made in state s by what it left behind.
inline probe::Verdict convention_verdict(const probe::ExportInfo&, const Result& r,
                                         const FpState& s, probe::StickyFlags flags) {
  using probe::Aspect;
  probe::Verdict v;
  bool kept = true;
  for (int i = 0; i < 8; ++i) kept = kept && r.gpr[i] == kProbe64Gpr[i];
  v.judge(Aspect::Registers, kept, "RBX, RBP, RDI, RSI or R12 to R15 changed");
  kept = true;
  for (int i = 0; i < 10; ++i)
    kept = kept && r.xmm[i][0] == kProbe64Xmm[i] && r.xmm[i][1] == kProbe64Xmm[i];
  v.judge(Aspect::Registers, kept, "XMM6 to XMM15 changed");
  v.judge(Aspect::Stack, r.rsp_moved == 0, "RSP moved by %lld",
          static_cast<long long>(r.rsp_moved));
  judge_state(v, r, s, flags);
  v.judge(Aspect::X87Stack, x87_depth(r) == 0, "values left on the x87 stack");
  return v;
}

// Checks what the ABI needs of an export beyond its calls, calling
// check(ok, words) for each: that it has unwind data, through which an
// exception raised inside it can unwind.
template <class Check>
void check_beyond_call(const probe::ExportInfo&, const void* f, Check&& check) {
  DWORD64 image = 0;
  check(RtlLookupFunctionEntry(reinterpret_cast<DWORD64>(f), &image, nullptr) != nullptr,
        "no unwind data");
}

}  // namespace host
