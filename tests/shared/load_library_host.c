/* A host that links no import library: it loads the driver itself and
 * takes the functions' types from the header's declarations, with no macro
 * defined (the header asks nothing of the link). */
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "joydrv32.h"
#include "../../tools/abi/host_abi.h"

/* The driver of the build's ABI. */
#define DRIVER JOY_HOST_DRIVER

/* Looks an export up as a pointer of its declared type. */
#define LOOK_UP(module, name) ((__typeof__(&name))(void*)GetProcAddress(module, #name))

int main(void) {
  HMODULE module = LoadLibraryA(DRIVER);
  if (module == NULL) {
    printf("load_library_host: cannot load " DRIVER " (error %lu)\n", GetLastError());
    return 2;
  }
  __typeof__(&stdsad) set = LOOK_UP(module, stdsad);
  __typeof__(&crsad) read_back = LOOK_UP(module, crsad);
  __typeof__(&cnsad) name = LOOK_UP(module, cnsad);
  int ok = set != NULL && read_back != NULL && name != NULL && set(0, 2.5) == 2.5 &&
           read_back(0) == 2.5 && strcmp(name(0), "SA fictive") == 0;
  printf(ok ? "load_library_host: ok\n" : "load_library_host: FAILED\n");
  return ok ? 0 : 1;
}
