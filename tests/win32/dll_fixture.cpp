// Test program entry: loads the driver DLL named on the command line (by
// default joydrv32.dll) and finds the test double that it imported.
#include "dll_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "joydrv32.h"

namespace dll {
namespace {
HMODULE g_driver = nullptr;
FakeJoySetFn g_set = nullptr;
FakeJoyCountsFn g_counts = nullptr;
LoadState g_load_state;

// Records the remembered outputs before any test writes them.
void record_load_state() {
  using Int = int32_t(JOYDRV_CDECL*)(int32_t);
  g_load_state.rsa = fn<Int>("crsa")(0);
  for (int32_t ch = 0; ch < 4; ++ch) g_load_state.rsb[ch] = fn<Int>("crsb")(ch);
  // A typed call stores the x87 result as a double: exact for the zero
  // that must come back.
  using Dbl = double(JOYDRV_STDCALL*)(int32_t);
  const double d = fn<Dbl>("stdrsad")(0);
  std::memcpy(&g_load_state.rsad_bits, &d, 8);
}
}  // namespace

HMODULE module() { return g_driver; }

const void* symbol(const char* name) {
  return reinterpret_cast<const void*>(GetProcAddress(g_driver, name));
}

void set_joystick(const FakeJoyState& state) { g_set(&state); }

const LoadState& load_state() { return g_load_state; }

FakeJoyCounts joystick_counts(bool reset) {
  FakeJoyCounts counts;
  g_counts(&counts, reset ? 1 : 0);
  return counts;
}

}  // namespace dll

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const char* path = argc > 1 ? argv[1] : "joydrv32.dll";
  dll::g_driver = LoadLibraryA(path);
  if (dll::g_driver == nullptr) {
    std::fprintf(stderr, "cannot load %s (error %lu)\n", path, GetLastError());
    return 2;
  }
  // The driver's import of winmm must have brought in the test double.
  HMODULE fake = GetModuleHandleA("winmm.dll");
  dll::g_set = fake ? reinterpret_cast<FakeJoySetFn>(
                          GetProcAddress(fake, "fakejoy_set"))
                    : nullptr;
  dll::g_counts = fake ? reinterpret_cast<FakeJoyCountsFn>(
                             GetProcAddress(fake, "fakejoy_counts"))
                       : nullptr;
  if (dll::g_set == nullptr || dll::g_counts == nullptr) {
    std::fprintf(stderr,
                 "the joystick test double is not loaded: run beside the fake "
                 "winmm.dll with WINEDLLOVERRIDES=winmm=n\n");
    return 2;
  }
  dll::record_load_state();
  return RUN_ALL_TESTS();
}
