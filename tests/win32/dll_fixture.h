// The shipped DLL under test, loaded with LoadLibrary, and the joystick test
// double that answers its queries.
#pragma once

#include <windows.h>

#include <cstdint>

#include "fake_winmm.h"

namespace dll {

// Returns the driver module; the test program's main loaded it.
HMODULE module();

// Returns the export of that name, or null.
const void* symbol(const char* name);

// Returns the export as a typed function pointer; fails the test if absent.
template <typename F>
F fn(const char* name) {
  return reinterpret_cast<F>(const_cast<void*>(symbol(name)));
}

// Scripts the joystick: axes X Y Z R U V hat, then the button word.
void set_joystick(const FakeJoyState& state);

// Returns the query counts and record checks, optionally resetting them.
FakeJoyCounts joystick_counts(bool reset = true);

// What the remembered outputs read right after the load, before any test.
struct LoadState {
  int32_t rsa;
  uint64_t rsad_bits;
  int32_t rsb[4];
};
const LoadState& load_state();

}  // namespace dll
