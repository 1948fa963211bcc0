// Per-thread storage for the native build: one block per thread through
// the language's thread-local storage (the DLL uses the Windows TLS slots).
#include "exports/thread_storage.h"

namespace joydrv {

ThreadBlock* thread_block() {
  thread_local ThreadBlock block;
  return &block;
}

}  // namespace joydrv
