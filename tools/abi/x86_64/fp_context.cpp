// The exception watch's part on x86-64 (tests/shared/support/
// exception_watch.h): MXCSR and the x87 words of a thread's saved context.
#include "exception_watch.h"

namespace rel {

const void* fault_address(const CONTEXT* c) { return reinterpret_cast<const void*>(c->Rip); }

void quiet_fp_context(CONTEXT* c) {
  c->MxCsr = (c->MxCsr | 0x1F80u) & ~0x3Fu;
  c->FltSave.MxCsr = c->MxCsr;
  c->FltSave.ControlWord |= 0x3F;
  c->FltSave.StatusWord &= static_cast<WORD>(~0x80FFu);
}

}  // namespace rel
