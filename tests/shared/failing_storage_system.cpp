// The storage system of the fallback tests' driver build: the services
// that JOYDRV_STORAGE_FAULT names, separated by commas, when the driver
// loads fail (tls_alloc, tls_set_value, heap_create, heap_alloc, or
// static_tls for a loader that gives no static TLS); any other name fails
// nothing. A failing service
// sets the thread's last error as the system's would, so that a test sees
// whether the driver gives the host's back.
#include <windows.h>
#include <versionhelpers.h>

#include <cstring>

#include "platform/storage_system.h"

namespace joydrv {
namespace {

DWORD WINAPI failing_tls_alloc() {
  SetLastError(ERROR_NO_MORE_ITEMS);
  return TLS_OUT_OF_INDEXES;
}
BOOL WINAPI failing_tls_set_value(DWORD, LPVOID) {
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return FALSE;
}
HANDLE WINAPI failing_heap_create(DWORD, SIZE_T, SIZE_T) {
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return nullptr;
}
LPVOID WINAPI failing_heap_alloc(HANDLE, DWORD, SIZE_T) {
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return nullptr;
}
bool loader_gives_static_tls() { return IsWindowsVistaOrGreater(); }
bool no_static_tls() { return false; }

StorageSystem g_system;

}  // namespace

// Reads the fault on the first call, at the driver's process attach.
const StorageSystem& storage_system() {
  if (g_system.tls_alloc != nullptr) return g_system;
  char fault[32] = "";
  GetEnvironmentVariableA("JOYDRV_STORAGE_FAULT", fault, sizeof fault);
  const auto is = [&fault](const char* name) {
    const size_t length = std::strlen(name);
    for (const char* at = fault; (at = std::strstr(at, name)) != nullptr; at += length) {
      const bool starts = at == fault || at[-1] == ',';
      if (starts && (at[length] == 0 || at[length] == ',')) return true;
    }
    return false;
  };
  g_system.tls_alloc = is("tls_alloc") ? failing_tls_alloc : TlsAlloc;
  g_system.tls_set_value = is("tls_set_value") ? failing_tls_set_value : TlsSetValue;
  g_system.heap_create = is("heap_create") ? failing_heap_create : HeapCreate;
  g_system.heap_alloc = is("heap_alloc") ? failing_heap_alloc : HeapAlloc;
  g_system.has_static_tls = is("static_tls") ? no_static_tls : loader_gives_static_tls;
  return g_system;
}

}  // namespace joydrv
