#include "exception_watch.h"

#include <cstdio>

namespace rel {

const char* volatile g_current_call = "(no driver call)";

namespace {

LONG g_fp_faults = 0;
volatile DWORD g_last_fp_code = 0;
const void* volatile g_last_fp_address = nullptr;

// Tells whether an exception code is a floating-point fault or trap.
bool is_fp_fault(DWORD code) {
  switch (code) {
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_STACK_CHECK:
    case EXCEPTION_FLT_UNDERFLOW:
    case 0xC00002B4:  // multiple faults
    case 0xC00002B5:  // multiple traps
      return true;
    default:
      return false;
  }
}

// Tells whether an exception code ends a program that does not handle it.
bool is_fatal(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
      return true;
    default:
      return false;
  }
}

// Counts a floating-point fault and lets the faulting instruction run again
// with every exception masked and the pending flags cleared; reports a
// fatal exception with the call in progress.
LONG CALLBACK watch_exception(EXCEPTION_POINTERS* info) {
  const DWORD code = info->ExceptionRecord->ExceptionCode;
  if (is_fatal(code)) {
    std::fprintf(stderr, "exception %08lx at %p (address %p) during %s\n",
                 static_cast<unsigned long>(code), info->ExceptionRecord->ExceptionAddress,
                 info->ExceptionRecord->NumberParameters > 1
                     ? reinterpret_cast<void*>(info->ExceptionRecord->ExceptionInformation[1])
                     : nullptr,
                 g_current_call);
    std::fflush(stderr);
    return EXCEPTION_CONTINUE_SEARCH;
  }
  if (!is_fp_fault(code)) return EXCEPTION_CONTINUE_SEARCH;
  CONTEXT* c = info->ContextRecord;
  g_last_fp_code = code;
  InterlockedIncrement(&g_fp_faults);
  g_last_fp_address = fault_address(c);
  quiet_fp_context(c);
  return EXCEPTION_CONTINUE_EXECUTION;
}

long faults_so_far() { return InterlockedCompareExchange(&g_fp_faults, 0, 0); }

}  // namespace

ExceptionWatch::ExceptionWatch()
    : handler_(AddVectoredExceptionHandler(1, watch_exception)), start_(faults_so_far()) {}

ExceptionWatch::~ExceptionWatch() { RemoveVectoredExceptionHandler(handler_); }

long ExceptionWatch::fp_faults() const { return faults_so_far() - start_; }

DWORD ExceptionWatch::last_fp_code() { return g_last_fp_code; }

const void* ExceptionWatch::last_fp_address() { return g_last_fp_address; }

}  // namespace rel
