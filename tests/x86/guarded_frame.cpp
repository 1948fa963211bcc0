// The handler of guarded_call's frame on 32-bit x86 (guarded_call.S).
#include "guarded_call.h"

extern "C" void guarded_call_landing();

// The handler of guarded_call's registration record: reports the exception
// and resumes at the frame's landing, its stack pointer at the record.
// No frame between it and the fault has a handler to unwind: the driver
// registers none, and the landing takes the chain back to the frame's own
// predecessor.
extern "C" EXCEPTION_DISPOSITION __cdecl guarded_handler(EXCEPTION_RECORD* record, void* frame,
                                                        CONTEXT* context, void*) {
  if (record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND))
    return ExceptionContinueSearch;
  guarded_caught(record->ExceptionCode);
  context->Esp = reinterpret_cast<uintptr_t>(frame);
  context->Ebp = reinterpret_cast<uintptr_t>(frame) + 20;
  context->Eip = reinterpret_cast<uintptr_t>(&guarded_call_landing);
  return ExceptionContinueExecution;
}
