// Per-thread blocks over the Windows TLS slots and a private heap.
//
// The TLS index is taken at process attach; a thread's block is allocated
// on its first pointer- or text-form call and freed at thread detach. All
// blocks come from a heap of the library's own, destroyed at process
// detach, so unloading the library reclaims the blocks of threads that are
// still running as well.
#include <windows.h>

#include "exports/thread_storage.h"

namespace joydrv {
namespace {

DWORD g_tls_index = TLS_OUT_OF_INDEXES;
HANDLE g_heap = nullptr;
ThreadBlock g_fallback_block;

void release_thread_block() {
  if (g_tls_index == TLS_OUT_OF_INDEXES || g_heap == nullptr) return;
  void* block = TlsGetValue(g_tls_index);
  if (block != nullptr) {
    TlsSetValue(g_tls_index, nullptr);
    HeapFree(g_heap, 0, block);
  }
}

}  // namespace

ThreadBlock* thread_block() {
  if (g_tls_index == TLS_OUT_OF_INDEXES || g_heap == nullptr)
    return &g_fallback_block;
  // TlsGetValue sets the last error only on failure; keep the host's value.
  const DWORD saved_error = GetLastError();
  void* block = TlsGetValue(g_tls_index);
  if (block == nullptr) {
    block = HeapAlloc(g_heap, HEAP_ZERO_MEMORY, sizeof(ThreadBlock));
    if (block == nullptr || !TlsSetValue(g_tls_index, block)) {
      if (block != nullptr) HeapFree(g_heap, 0, block);
      block = &g_fallback_block;
    }
  }
  SetLastError(saved_error);
  return static_cast<ThreadBlock*>(block);
}

}  // namespace joydrv

using namespace joydrv;

// Sets up and tears down the per-thread storage; opens nothing else.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      // The storage is created lazily per thread; a failure here only sends
      // every call to the fallback block, so loading never fails.
      g_tls_index = TlsAlloc();
      g_heap = HeapCreate(0, 0, 0);
      break;
    case DLL_THREAD_DETACH:
      release_thread_block();
      break;
    case DLL_PROCESS_DETACH:
      if (g_heap != nullptr) HeapDestroy(g_heap);
      if (g_tls_index != TLS_OUT_OF_INDEXES) TlsFree(g_tls_index);
      g_heap = nullptr;
      g_tls_index = TLS_OUT_OF_INDEXES;
      break;
    default:
      break;
  }
  return TRUE;
}
