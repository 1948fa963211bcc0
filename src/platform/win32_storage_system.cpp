// The system's own services for the per-thread result storage.
#include <windows.h>
#include <versionhelpers.h>

#include "platform/storage_system.h"

namespace joydrv {
namespace {

// The loader honours the static TLS of a DLL loaded with LoadLibrary from
// Windows Vista on; earlier ones ignore it.
bool loader_gives_static_tls() { return IsWindowsVistaOrGreater(); }

const StorageSystem kSystem = {TlsAlloc, TlsSetValue, HeapCreate, HeapAlloc,
                               loader_gives_static_tls};

}  // namespace

const StorageSystem& storage_system() { return kSystem; }

}  // namespace joydrv
