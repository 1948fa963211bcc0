#include "dll_fixture.h"

namespace dll {
namespace {
HMODULE g_driver = nullptr;
FakeJoySetFn g_set = nullptr;
FakeJoyCountsFn g_counts = nullptr;
LoadState g_load_state;

// Records the remembered outputs before any test writes them.
void record_load_state() {
  g_load_state.rsa = JOY_FN(crsa)(0);
  for (int32_t ch = 0; ch < 4; ++ch) g_load_state.rsb[ch] = JOY_FN(crsb)(ch);
  // A typed call stores the x87 result as a double: exact for the zero
  // that must come back.
  g_load_state.rsad_bits = t::bits(JOY_FN(stdrsad)(0));
}
}  // namespace

std::string load(const char* path) {
  g_driver = LoadLibraryA(path);
  if (g_driver == nullptr)
    return std::string("cannot load ") + path + " (error " + std::to_string(GetLastError()) + ")";
  // The driver's import of winmm must have brought in the test double.
  HMODULE fake = GetModuleHandleA("winmm.dll");
  if (fake != nullptr) {
    g_set = reinterpret_cast<FakeJoySetFn>(
        reinterpret_cast<void*>(GetProcAddress(fake, "fakejoy_set")));
    g_counts = reinterpret_cast<FakeJoyCountsFn>(
        reinterpret_cast<void*>(GetProcAddress(fake, "fakejoy_counts")));
  }
  if (g_set == nullptr || g_counts == nullptr)
    return "the joystick test double is not loaded: run beside the fake winmm.dll with "
           "WINEDLLOVERRIDES=winmm=n";
  record_load_state();
  return "";
}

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
