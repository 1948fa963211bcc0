// A helper DLL of the thread-end test: loaded before the driver, so the
// loader notifies it of a thread's end after the driver, it calls the
// driver from its DLL_THREAD_DETACH on the threads that armed it.
#include <windows.h>

#include "late_calls.h"

namespace {

late::Forms g_forms;
DWORD g_armed = TLS_OUT_OF_INDEXES;  // slot: the thread's number plus one
LONG g_calls = 0;
LONG g_wrong = 0;

}  // namespace

extern "C" {

// Resolves the driver's forms; returns false if one is missing.
__declspec(dllexport) bool late_caller_attach(HMODULE driver) {
  g_forms = late::resolve(driver);
  return g_forms.complete() && g_armed != TLS_OUT_OF_INDEXES;
}

// Makes the calling thread call the driver, as thread n, from its detach.
__declspec(dllexport) void late_caller_arm(unsigned n) {
  TlsSetValue(g_armed, reinterpret_cast<void*>(static_cast<uintptr_t>(n) + 1));
}

// Returns the late calls made so far and the wrong answers among them.
__declspec(dllexport) void late_caller_counts(long* calls, long* wrong) {
  *calls = InterlockedCompareExchange(&g_calls, 0, 0);
  *wrong = InterlockedCompareExchange(&g_wrong, 0, 0);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_armed = TlsAlloc();
  if (reason == DLL_THREAD_DETACH && g_armed != TLS_OUT_OF_INDEXES) {
    const uintptr_t armed = reinterpret_cast<uintptr_t>(TlsGetValue(g_armed));
    if (armed != 0) {
      InterlockedAdd(&g_wrong, late::call_and_check(g_forms, static_cast<unsigned>(armed - 1)));
      InterlockedIncrement(&g_calls);
    }
  }
  if (reason == DLL_PROCESS_DETACH && g_armed != TLS_OUT_OF_INDEXES) TlsFree(g_armed);
  return TRUE;
}

}  // extern "C"
