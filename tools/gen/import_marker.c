/* The marker that joydrv32.h asks every host object for: one ordinary
 * object added to the import library of its architecture (no export of the
 * DLL), so that only a host of that architecture finds it. */
#define JOYDRV_NO_IMPORT_LIBRARY
#include "joydrv32.h"

const char JOYDRV_IMPORT_LIBRARY_MARKER = 1;
