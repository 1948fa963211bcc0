#include "modules.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "options.h"

namespace bench {

Driver g_drivers[2];
int g_driver_count = 1;
HMODULE g_joystick;
HMODULE g_floor;
HMODULE g_runtime;
InstantJoySetFn g_joy_set;
InstantJoyCountsFn g_joy_counts;

void* need(HMODULE module, const char* module_name, const char* name) {
  FARPROC p = GetProcAddress(module, name);
  if (p == nullptr) {
    std::fprintf(stderr, "joybench: %s has no export %s\n", module_name, name);
    std::exit(2);
  }
  return reinterpret_cast<void*>(p);
}

namespace {

// Returns the module loaded from the path, or exits.
HMODULE need_module(const char* path) {
  HMODULE module = LoadLibraryA(path);
  if (module == nullptr) {
    std::fprintf(stderr, "joybench: cannot load %s (error %lu)\n", path, GetLastError());
    std::exit(2);
  }
  return module;
}

}  // namespace

void load_modules() {
  g_drivers[0] = {g_options.baseline ? "new" : "", g_options.dll, need_module(g_options.dll)};
  if (g_options.baseline) {
    g_drivers[1] = {"baseline", g_options.baseline, need_module(g_options.baseline)};
    g_driver_count = 2;
    // Loaded by name, a second DLL of the same file name would be the first
    // one again: the comparison would be of one driver with itself.
    if (g_drivers[1].module == g_drivers[0].module &&
        std::strcmp(g_options.dll, g_options.baseline) != 0) {
      std::fprintf(stderr, "joybench: %s and %s load as the same module\n", g_options.dll,
                   g_options.baseline);
      std::exit(2);
    }
  }
  // The driver imports winmm.dll: whichever one the loader took for it is
  // the joystick of the run, and the one the direct calls use too.
  g_joystick = GetModuleHandleA("winmm.dll");
  const bool instant =
      g_joystick != nullptr && GetProcAddress(g_joystick, "instantjoy_counts") != nullptr;
  if (g_joystick == nullptr || instant == g_options.platform) {
    std::fprintf(stderr, g_options.platform
                             ? "joybench: the platform run needs the platform's own winmm, and "
                               "the instant double is loaded: run without "
                               "WINEDLLOVERRIDES=winmm=n\n"
                             : "joybench: the instant joystick double is not loaded: run beside "
                               "its winmm.dll with WINEDLLOVERRIDES=winmm=n (or give "
                               "--platform)\n");
    std::exit(2);
  }
  g_runtime = need_module("msvcrt.dll");
  // Beside joybench, and importing the same winmm.
  g_floor = need_module("joyfloor.dll");
  if (instant) {
    g_joy_set = reinterpret_cast<InstantJoySetFn>(need(g_joystick, "winmm.dll", "instantjoy_set"));
    g_joy_counts =
        reinterpret_cast<InstantJoyCountsFn>(need(g_joystick, "winmm.dll", "instantjoy_counts"));
  }
}

void* need_export(const Driver& d, const char* name) { return need(d.module, d.path, name); }

}  // namespace bench
