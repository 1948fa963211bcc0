// Per-thread result storage of the pointer and text forms.
#pragma once

#include <cstdint>

#include "abi/abi.h"
#include "numbers/numtext.h"

namespace joydrv {

// One block per calling thread: the real result cell of the pointer forms
// and the text result buffer of the text forms.
struct ThreadBlock {
  uint64_t double_cell;  // read by the host as a double
  uint32_t single_cell;  // read by the host as a single
  char text[kNumberTextSize];  // the number text and its terminating zero
};

#if defined(_WIN32)
// The module's TLS index, taken at process attach; all ones
// (TLS_OUT_OF_INDEXES) without one. An inline variable, so that every unit
// reaches it directly (on x86-64 GCC reaches a variable of another unit
// through a pointer).
inline uint32_t g_thread_slot = 0xFFFFFFFFu;
// What a thread's slot holds after its detach: never a block's address.
constexpr uintptr_t kDetachedMark = 1;
// The slots a thread's TEB holds in place, and those of its expansion.
constexpr uint32_t kTebSlots = 64;
constexpr uint32_t kExpansionSlots = 1024;

// Returns what the calling thread's slot `index` holds, read where
// TlsGetValue reads it, in the TEB, so that no system call is made and the
// host's last error stays as it is; null for a slot the thread never set.
// A module without a slot holds all ones, which reads as null.
inline void* thread_slot_value(uint32_t index) {
  if (__builtin_expect(index < kTebSlots, 1)) return abi::teb_tls_slot(index);
  void* const* expansion = abi::teb_tls_expansion();
  return expansion != nullptr && index - kTebSlots < kExpansionSlots
             ? expansion[index - kTebSlots] : nullptr;
}

// The lookup's rare cases, out of line: a thread without a block yet, one
// that has had its detach, a module without a TLS slot or heap.
ThreadBlock* thread_block_of_rare_case(void* slot_value);
// The same, storing a read's double result in the block's cell and
// returning the cell: with the value passed in, the caller's common path
// keeps no register for it through a call. The value is never a NaN (a
// copy of a double may pass the x87 stack, which quietens signalling ones).
const double* double_cell_of_rare_case(void* slot_value, double value);

// Returns the calling thread's block, creating it on the thread's first
// call. Never null: when no block can be had, the thread's block in the
// module's static TLS serves; where the loader gives none either, a shared
// fallback block keeps the call working (its contents may then be
// overwritten by other threads in the same situation). The common case, a
// thread with its block, is inline and makes no call.
inline ThreadBlock* thread_block() {
  void* const value = thread_slot_value(g_thread_slot);
  if (__builtin_expect(reinterpret_cast<uintptr_t>(value) > kDetachedMark, 1))
    return static_cast<ThreadBlock*>(value);
  return thread_block_of_rare_case(value);
}

// Stores a read's double result in the calling thread's cell and returns
// the cell, the common case inline; the rare case is passed the value, so
// that the caller keeps no register for it through a call.
inline const double* store_double_cell(double value) {
  void* const slot = thread_slot_value(g_thread_slot);
  if (__builtin_expect(reinterpret_cast<uintptr_t>(slot) <= kDetachedMark, 0))
    return double_cell_of_rare_case(slot, value);
  ThreadBlock* block = static_cast<ThreadBlock*>(slot);
  __builtin_memcpy(&block->double_cell, &value, sizeof value);
  return reinterpret_cast<const double*>(&block->double_cell);
}
#else
// Returns the calling thread's block (the native build: a thread-local one).
ThreadBlock* thread_block();

// Stores a read's double result in the calling thread's cell and returns
// the cell.
inline const double* store_double_cell(double value) {
  ThreadBlock* block = thread_block();
  __builtin_memcpy(&block->double_cell, &value, sizeof value);
  return reinterpret_cast<const double*>(&block->double_cell);
}
#endif

}  // namespace joydrv
