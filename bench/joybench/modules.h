// The modules of a run: the drivers under test, the joystick they import
// (the instant double or the platform's winmm), the floor reader and the C
// runtime, each loaded once at the start.
#pragma once

#include <windows.h>

#include "instant_winmm.h"

namespace bench {

// A driver under test and its name in the report.
struct Driver {
  const char* label;
  const char* path;
  HMODULE module;
};

extern Driver g_drivers[2];
extern int g_driver_count;
extern HMODULE g_joystick;
extern HMODULE g_floor;
extern HMODULE g_runtime;
extern InstantJoySetFn g_joy_set;      // the instant double's, in the stand-in run
extern InstantJoyCountsFn g_joy_counts;

// Returns the function of that name in the module, or exits.
void* need(HMODULE module, const char* module_name, const char* name);

// Loads the drivers, finds the joystick double they imported and the C runtime.
void load_modules();

// Returns the export of that name in the driver, or exits.
void* need_export(const Driver& d, const char* name);

}  // namespace bench
