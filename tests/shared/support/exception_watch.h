// A watch for exceptions raised inside driver calls: floating-point faults
// are counted and the faulting instruction runs again with every exception
// masked, so that a fault shows as a failed check; a fatal exception is
// reported with the call in progress before the program ends.
#pragma once

#include <windows.h>

namespace rel {

// What the calling thread is doing, shown when a fatal exception ends the
// program; set by the single thread that drives the probe.
extern const char* volatile g_current_call;

// Watches every thread for exceptions while it lives. Watches may nest:
// each counts the faults raised since it began.
class ExceptionWatch {
 public:
  ExceptionWatch();
  ~ExceptionWatch();
  ExceptionWatch(const ExceptionWatch&) = delete;
  ExceptionWatch& operator=(const ExceptionWatch&) = delete;
  // Returns the floating-point faults counted since this watch began.
  long fp_faults() const;
  // Returns the code of the last floating-point fault and the address of
  // the instruction it was delivered at, in any thread.
  static DWORD last_fp_code();
  static const void* last_fp_address();

 private:
  void* handler_;
  long start_;
};

// The ABI's part of the watch (tools/abi/<abi>/fp_context.cpp): the
// address of the instruction a thread's saved context resumes at, and that
// context changed to mask every floating-point exception and clear the
// pending flags, so that the faulting instruction runs again quietly.
const void* fault_address(const CONTEXT* c);
void quiet_fp_context(CONTEXT* c);

}  // namespace rel
