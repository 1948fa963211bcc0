// Calls a function exactly as a host of a given convention would, and
// records what the call left behind: the stack pointer, the registers the
// callee must keep, and the x87 stack.
#pragma once

#include <cstdint>

// The callee-saved registers are loaded with these before the call.
constexpr uint32_t kProbeEbx = 0xB0B0B0B0u;
constexpr uint32_t kProbeEsi = 0x51515151u;
constexpr uint32_t kProbeEdi = 0xD1D1D1D1u;
constexpr uint32_t kProbeEbp = 0xBEBEBEBEu;

struct ProbeCall {
  const void* function;
  uint32_t eax, edx, ecx;   // register arguments
  uint32_t stack_words;     // number of 32-bit words pushed, at most 8
  uint32_t stack[8];        // stack[0] ends up next to the return address
  uint32_t control_word;    // x87 control word in force during the call
};
static_assert(sizeof(ProbeCall) == 56, "layout shared with probe_x86.S");

struct ProbeResult {
  uint32_t eax, edx;
  uint32_t ebx, esi, edi, ebp;  // as the callee left them
  int32_t bytes_removed;        // argument bytes the callee took off
  uint32_t x87_depth;           // values the callee left on the x87 stack
  uint8_t st0[10];              // the top value, in the 80-bit format
  uint16_t unused;
  uint32_t control_word_after;  // x87 control word right after the call
  uint32_t status_after;        // x87 status word right after the call
};
static_assert(sizeof(ProbeResult) == 52, "layout shared with probe_x86.S");

// Performs the call; not reentrant (the thunk keeps its state in globals,
// since no register survives the call in a known state).
extern "C" void probe_call(const ProbeCall* call, ProbeResult* result);
