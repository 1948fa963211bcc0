// Per-thread blocks over a Windows TLS slot and a private heap, and over the
// module's static TLS for calls made on a thread after its detach and for
// every call when no slot or block can be had.
//
// The TLS index is taken at process attach; a thread's block is allocated
// on its first pointer- or text-form call and freed at thread detach. All
// blocks come from a heap of the library's own, destroyed at process
// detach, so unloading the library reclaims the blocks of threads that are
// still running as well.
//
// Host code can still run on a thread after the library's thread detach:
// the executable's TLS callbacks (which run C++ thread_local destructors)
// and the thread detach of DLLs initialised before this one. A block
// allocated then would outlive the thread, so the detach leaves a mark in
// the slot instead, and a call that finds the mark uses the thread's copy of
// a block in the module's static TLS (the PE TLS directory), which the
// loader frees after the thread's last notification. A Fiber Local Storage
// callback would not do: it runs before the DLLs' thread detach.
//
// The same static block serves a process whose host took every TLS slot
// before loading the driver, or a failed allocation: each thread keeps its
// own results. Only where the loader gives no static TLS do such calls
// share one fallback block.
#include <windows.h>

#include <cstdint>

#include "abi/abi.h"
#include "exports/thread_storage.h"
#include "platform/module_joystick.h"
#include "platform/storage_system.h"

// The module's TLS index, written by the loader, and its TLS directory
// (both from the toolchain's start-up code).
extern "C" ULONG _tls_index;
extern "C" const IMAGE_TLS_DIRECTORY _tls_used;

namespace joydrv {
namespace {

static_assert(TLS_OUT_OF_INDEXES == 0xFFFFFFFFu, "g_thread_slot starts as no slot");
static_assert(TLS_MINIMUM_AVAILABLE == kTebSlots, "the TEB holds 64 slots in place");

HANDLE g_heap = nullptr;
bool g_static_tls = false;
ThreadBlock g_fallback_block;
// The mark of a thread's slot after its detach.
void* const kThreadDetached = reinterpret_cast<void*>(kDetachedMark);

// The template of the late block in the static TLS data, which the loader
// copies for every thread; the section sorts between the toolchain's start
// and end markers of that data.
__attribute__((section(".tls$JOYDRV"), used)) ThreadBlock g_late_block_template = {};

// Returns the calling thread's copy of the late block, or the fallback
// block where the loader gave no static TLS.
ThreadBlock* late_block() {
  if (!g_static_tls) return &g_fallback_block;
  // The TEB's ThreadLocalStoragePointer: each module's static TLS data by
  // TLS index.
  void* const* vector = abi::teb_static_tls();
  if (vector == nullptr || vector[_tls_index] == nullptr) return &g_fallback_block;
  const uintptr_t offset =
      reinterpret_cast<uintptr_t>(&g_late_block_template) - _tls_used.StartAddressOfRawData;
  return reinterpret_cast<ThreadBlock*>(static_cast<char*>(vector[_tls_index]) + offset);
}

// Allocates the calling thread's block and enters it in the slot; gives
// the thread's late block (or the fallback) when either fails.
void* new_block() {
  const StorageSystem& system = storage_system();
  void* block = system.heap_alloc(g_heap, HEAP_ZERO_MEMORY, sizeof(ThreadBlock));
  if (block != nullptr && system.tls_set_value(g_thread_slot, block)) return block;
  if (block != nullptr) HeapFree(g_heap, 0, block);
  return late_block();
}

// Frees the calling thread's block and marks its slot as detached. Setting
// a slot that held a block cannot fail; if marking an empty one fails, a
// later call allocates as on a first call, and the unload reclaims it.
void detach_thread() {
  if (g_thread_slot == TLS_OUT_OF_INDEXES || g_heap == nullptr) return;
  void* block = TlsGetValue(g_thread_slot);
  if (block == kThreadDetached) return;
  if (storage_system().tls_set_value(g_thread_slot, kThreadDetached) && block != nullptr)
    HeapFree(g_heap, 0, block);
}

}  // namespace

// The slow path of thread_block: a thread without a block yet, one that has
// had its detach, or a module without a TLS slot or heap. It keeps the
// host's last error, which the services it may call can change.
__attribute__((noinline)) ThreadBlock* thread_block_of_rare_case(void* slot_value) {
  if (g_thread_slot == TLS_OUT_OF_INDEXES || g_heap == nullptr || slot_value == kThreadDetached)
    return late_block();
  const DWORD saved_error = GetLastError();
  void* block = new_block();
  SetLastError(saved_error);
  return static_cast<ThreadBlock*>(block);
}

__attribute__((noinline)) const double* double_cell_of_rare_case(void* slot_value,
                                                                  double value) {
  ThreadBlock* block = thread_block_of_rare_case(slot_value);
  __builtin_memcpy(&block->double_cell, &value, sizeof value);
  return reinterpret_cast<const double*>(&block->double_cell);
}

}  // namespace joydrv

using namespace joydrv;

// Sets up and tears down the per-thread storage; opens nothing else.
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  switch (reason) {
    case DLL_PROCESS_ATTACH: {
      choose_joystick_of_module(module);
      // The storage is created lazily per thread; a failure here only sends
      // every call to the fallback block, so loading never fails.
      const StorageSystem& system = storage_system();
      g_thread_slot = system.tls_alloc();
      g_heap = system.heap_create(0, 0, 0);
      g_static_tls = system.has_static_tls();
      break;
    }
    case DLL_THREAD_DETACH:
      detach_thread();
      break;
    case DLL_PROCESS_DETACH:
      if (g_heap != nullptr) HeapDestroy(g_heap);
      if (g_thread_slot != TLS_OUT_OF_INDEXES) TlsFree(g_thread_slot);
      g_heap = nullptr;
      g_thread_slot = TLS_OUT_OF_INDEXES;
      break;
    default:
      break;
  }
  return TRUE;
}
