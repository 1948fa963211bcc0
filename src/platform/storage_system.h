// The system services the per-thread result storage is built on, as one
// table: the shipped driver links the system's own
// (win32_storage_system.cpp); a test build links a table whose services
// fail, to drive every call through the fallback block.
#pragma once

#include <windows.h>

namespace joydrv {

struct StorageSystem {
  DWORD(WINAPI* tls_alloc)();
  BOOL(WINAPI* tls_set_value)(DWORD index, LPVOID value);
  HANDLE(WINAPI* heap_create)(DWORD options, SIZE_T initial, SIZE_T maximum);
  LPVOID(WINAPI* heap_alloc)(HANDLE heap, DWORD flags, SIZE_T bytes);
  // Tells whether the loader gives this DLL its static TLS (the PE TLS
  // directory) when it is loaded with LoadLibrary.
  bool (*has_static_tls)();
};

// Returns the services the storage uses; called at process attach and on
// the rare paths, never on a call that finds its block.
const StorageSystem& storage_system();

}  // namespace joydrv
