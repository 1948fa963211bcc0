// The shipped DLL under test, loaded once by the test program's main, and
// the joystick test double that answers its queries.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "bits.h"
#include "exports/export_types.h"
#include "fake_winmm.h"

namespace dll {

// Loads the driver and finds the test double it imported; returns what
// went wrong, or an empty text.
std::string load(const char* path);

// Returns the driver module.
HMODULE module();

// Returns the export of that name, or null.
const void* symbol(const char* name);

// Returns the export as a typed function pointer, or null.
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

namespace t {

// The thread's last error a test sets before a call, which no call may
// change.
constexpr DWORD kHostsLastError = 0x2A0C0DE5;

}  // namespace t

// The export of that name from the driver under test, typed by its row.
#define JOY_FN(name) ::dll::fn<JOY_FN_TYPE(name)>(#name)
