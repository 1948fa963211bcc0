// Per-thread result storage of the pointer and text forms.
#pragma once

#include <cstdint>

#include "numbers/numtext.h"

namespace joydrv {

// One block per calling thread: the real result cell of the pointer forms
// and the text result buffer of the text forms.
struct ThreadBlock {
  uint64_t double_cell;  // read by the host as a double
  uint32_t single_cell;  // read by the host as a single
  char text[kNumberTextSize];  // the number text and its terminating zero
};

// Returns the calling thread's block, creating it on the thread's first
// call. Never null: when no block can be had, the thread's block in the
// module's static TLS serves; where the loader gives none either, a shared
// fallback block keeps the call working (its contents may then be
// overwritten by other threads in the same situation). The common case
// makes no system call.
ThreadBlock* thread_block();

}  // namespace joydrv
