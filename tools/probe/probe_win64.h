// Calls a function exactly as a Win64 host would, and records what the
// call left behind: the registers the callee must keep (RBX, RBP, RDI, RSI,
// R12 to R15, XMM6 to XMM15), the stack pointer, MXCSR, the x87 control
// word and stack, and the result registers.
#pragma once

#include <cstdint>

// The callee-saved general registers are loaded with these before the call,
// in the order RBX, RBP, RDI, RSI, R12, R13, R14, R15; XMM6 to XMM15 with
// kProbe64Xmm[i] in both halves.
constexpr uint64_t kProbe64Gpr[8] = {
    0xB0B0B0B0B0B0B0B0ull, 0xBEBEBEBEBEBEBEBEull, 0xD1D1D1D1D1D1D1D1ull, 0x5151515151515151ull,
    0x1212121212121212ull, 0x1313131313131313ull, 0x1414141414141414ull, 0x1515151515151515ull};
constexpr uint64_t kProbe64Xmm[10] = {
    0x0606060606060606ull, 0x0707070707070707ull, 0x0808080808080808ull, 0x0909090909090909ull,
    0x0A0A0A0A0A0A0A0Aull, 0x0B0B0B0B0B0B0B0Bull, 0x0C0C0C0C0C0C0C0Cull, 0x0D0D0D0D0D0D0D0Dull,
    0x0E0E0E0E0E0E0E0Eull, 0x0F0F0F0F0F0F0F0Full};

struct Probe64Call {
  const void* function;
  uint64_t gpr[4];   // RCX, RDX, R8, R9
  uint64_t xmm[4];   // the low halves of XMM0 to XMM3
  uint32_t mxcsr;    // MXCSR in force during the call
  uint16_t x87_cw;   // x87 control word in force during the call
  uint16_t unused;
};
static_assert(sizeof(Probe64Call) == 80, "layout shared with probe_win64.S");

struct Probe64Result {
  uint64_t rax;
  uint64_t xmm0;             // the low half of XMM0
  uint64_t gpr[8];           // RBX RBP RDI RSI R12 R13 R14 R15 as the callee left them
  uint64_t xmm[10][2];       // XMM6 to XMM15 as the callee left them
  int64_t rsp_moved;         // how far the stack pointer moved across the call
  uint32_t mxcsr_after;      // MXCSR right after the call
  uint16_t x87_cw_after;     // x87 control word right after the call
  uint16_t x87_status_after; // x87 status word right after the call (TOP: depth)
};
static_assert(sizeof(Probe64Result) == 256, "layout shared with probe_win64.S");

// Performs the call; not reentrant (the thunk keeps its state in globals,
// since no register survives the call in a known state).
extern "C" void probe_call64(const Probe64Call* call, Probe64Result* result);

// Returns how many values the callee left on the x87 stack.
inline uint32_t x87_depth(const Probe64Result& r) {
  return (8u - ((r.x87_status_after >> 11) & 7u)) & 7u;
}
