// Calls a function exactly as a Win64 host would, and records what the
// call left behind: the registers the callee must keep (RBX, RBP, RDI, RSI,
// R12 to R15, XMM6 to XMM15), the stack pointer, MXCSR, the x87 control
// word and stack, and the result registers.
#pragma once

#include <cstdint>

#include "sentinels.h"

// The callee-saved general registers are loaded with these before the call,
// in the order RBX, RBP, RDI, RSI, R12, R13, R14, R15; XMM6 to XMM15 with
// kProbe64Xmm[i] in both halves.
constexpr uint64_t kProbe64Gpr[8] = {
    JOY_SENTINEL_RBX, JOY_SENTINEL_RBP, JOY_SENTINEL_RDI, JOY_SENTINEL_RSI,
    JOY_SENTINEL_R12, JOY_SENTINEL_R13, JOY_SENTINEL_R14, JOY_SENTINEL_R15};
constexpr uint64_t kProbe64Xmm[10] = {
    JOY_SENTINEL_XMM6,  JOY_SENTINEL_XMM7,  JOY_SENTINEL_XMM8,  JOY_SENTINEL_XMM9,
    JOY_SENTINEL_XMM10, JOY_SENTINEL_XMM11, JOY_SENTINEL_XMM12, JOY_SENTINEL_XMM13,
    JOY_SENTINEL_XMM14, JOY_SENTINEL_XMM15};

struct Probe64Call {
  const void* function;
  uint64_t gpr[4];   // RCX, RDX, R8, R9
  uint64_t xmm[4];   // the low halves of XMM0 to XMM3
  uint32_t mxcsr;    // MXCSR in force during the call
  uint16_t x87_cw;   // x87 control word in force during the call
  uint16_t unused;
};
static_assert(sizeof(Probe64Call) == 80, "layout shared with probe.S");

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
static_assert(sizeof(Probe64Result) == 256, "layout shared with probe.S");

// Performs the call; not reentrant (the thunk keeps its state in globals,
// since no register survives the call in a known state).
extern "C" void probe_call64(const Probe64Call* call, Probe64Result* result);

// Returns how many values the callee left on the x87 stack.
inline uint32_t x87_depth(const Probe64Result& r) {
  return (8u - ((r.x87_status_after >> 11) & 7u)) & 7u;
}
