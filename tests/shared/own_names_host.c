/* A host whose own identifiers share names with the register family (sb,
 * detail, ea): it leaves that family out of the header and calls the
 * stdcall and cdecl families through the import library. */
#define JOYDRV_NO_REGISTER_NAMES
#include <stdio.h>
#include <string.h>

#include "joydrv32.h"

#if JOYDRV_HAS_REGISTER_FAMILY
#error "JOYDRV_NO_REGISTER_NAMES left the register family declared"
#endif

static int sb = 1;
const char* detail = "the host's own detail";

static int ea(int channel) { return channel + 1; }

int main(void) {
  int failures = 0;
  failures += stdsb(3, sb) != 1 || crsb(3) != 1;
  failures += strcmp(cnsb(3), "relais D") != 0;
  failures += strcmp(stddetail(), cdetail()) != 0 || strcmp(detail, stddetail()) == 0;
  failures += stdea(7) != 777 || ea(6) != 7;
  printf(failures ? "own_names_host: FAILED\n" : "own_names_host: ok\n");
  return failures;
}
