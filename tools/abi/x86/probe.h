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
static_assert(sizeof(ProbeCall) == 56, "layout shared with probe.S");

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
static_assert(sizeof(ProbeResult) == 52, "layout shared with probe.S");

// Returns the bits, as a double, of the value a call left on top of the x87
// stack, exactly: every double and single result is such a double, NaN
// payloads and subnormals included.
inline uint64_t st0_double_bits(const ProbeResult& r) {
  uint64_t sig;
  uint16_t se;
  __builtin_memcpy(&sig, r.st0, 8);
  __builtin_memcpy(&se, r.st0 + 8, 2);
  const uint64_t sign = static_cast<uint64_t>(se >> 15) << 63;
  const int e = se & 0x7FFF;
  if (e == 0x7FFF) return sign | 0x7FF0000000000000ull | ((sig << 1) >> 12);
  if (sig == 0) return sign;
  const int unbiased = e - 16383;
  if (unbiased >= -1022)
    return sign | static_cast<uint64_t>(unbiased + 1023) << 52 | ((sig << 1) >> 12);
  return sign | sig >> (11 + (-1022 - unbiased));
}

// Performs the call; not reentrant (the thunk keeps its state in globals,
// since no register survives the call in a known state).
extern "C" void probe_call(const ProbeCall* call, ProbeResult* result);
