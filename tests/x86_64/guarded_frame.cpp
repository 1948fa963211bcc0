// The filter of guarded_call's scope on x86-64 (guarded_call.S).
#include "guarded_call.h"

// Reports the exception and has it handled in the scope, to which the
// system then unwinds.
extern "C" LONG guarded_filter(EXCEPTION_POINTERS* info, void*) {
  guarded_caught(info->ExceptionRecord->ExceptionCode);
  return EXCEPTION_EXECUTE_HANDLER;
}
