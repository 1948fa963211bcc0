// The exception watch's part on 32-bit x86 (tests/shared/support/
// exception_watch.h): the x87 words of a thread's saved context.
#include <cstring>

#include "exception_watch.h"

namespace rel {

const void* fault_address(const CONTEXT* c) { return reinterpret_cast<const void*>(c->Eip); }

void quiet_fp_context(CONTEXT* c) {
  c->FloatSave.ControlWord |= 0x3F;
  c->FloatSave.StatusWord &= ~0x80FFu;
  // The FXSAVE image holds the same words (control at byte 0, status at
  // byte 2); the system may restore the x87 from it instead.
  if ((c->ContextFlags & CONTEXT_EXTENDED_REGISTERS) == CONTEXT_EXTENDED_REGISTERS) {
    WORD words[2];
    std::memcpy(words, c->ExtendedRegisters, sizeof words);
    words[0] |= 0x3F;
    words[1] &= static_cast<WORD>(~0x80FFu);
    std::memcpy(c->ExtendedRegisters, words, sizeof words);
  }
}

}  // namespace rel
