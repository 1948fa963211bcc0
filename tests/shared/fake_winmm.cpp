// A stand-in winmm.dll for tests: answers the two joystick queries with
// scripted values, and the count and capabilities queries for the
// identifiers that answer. Loaded instead of the system's through
// WINEDLLOVERRIDES=winmm=n when it lies beside the test program. This
// module defines the joystick functions that mmsystem.h declares as
// imports.
#define _WINMM_
#include <windows.h>
#include <mmsystem.h>

#include <cstdlib>

#include "fake_winmm.h"
#include "winmm_records.h"

static_assert(kAnalogFieldCount == kReadingAxes, "one record field per analog input");

namespace {
FakeJoyState g_state;
FakeJoyCounts g_counts;
// The identifiers that answer when FAKEJOY_IDS names several (bit N for
// joystick N); 0 when it is not set, and then g_state.id alone answers.
uint32_t g_answering = 0;

// Tells whether the joystick of that identifier answers.
bool answers(UINT id) {
  if (g_state.fail) return false;
  return g_answering != 0 ? id < 32 && ((g_answering >> id) & 1) != 0 : id == g_state.id;
}

// Takes the first readings from FAKEJOY_READINGS, so that a program run in
// a process of its own (a tool under test) sees known values: "fail", or
// the seven axis fields (X Y Z R U V hat) and the button word, in decimal,
// optionally followed by the identifier that answers (0 if not given).
void read_environment() {
  char text[256];
  // FAKEJOY_IDS: the identifiers that answer, in decimal, separated by blanks.
  const DWORD ids = GetEnvironmentVariableA("FAKEJOY_IDS", text, sizeof text);
  if (ids > 0 && ids < sizeof text) {
    char* p = text;
    for (char* end = p;; p = end) {
      const unsigned long id = std::strtoul(p, &end, 10);
      if (end == p) break;
      if (id < 32) g_answering |= 1u << id;
    }
  }
  const DWORD length = GetEnvironmentVariableA("FAKEJOY_READINGS", text, sizeof text);
  if (length == 0 || length >= sizeof text) return;
  if (lstrcmpA(text, "fail") == 0) {
    g_state.fail = 1;
    return;
  }
  char* p = text;
  for (uint32_t& axis : g_state.axes) axis = std::strtoul(p, &p, 10);
  g_state.buttons = std::strtoul(p, &p, 10);
  g_state.id = std::strtoul(p, &p, 10);
}

// Gives each joystick that answers its own product name and button count,
// so that a listing shows which identifier each line came from.
template <typename Caps, typename Char>
MMRESULT fill_caps(UINT_PTR id, Caps* caps, UINT size, const Char* name) {
  if (caps == nullptr || size < sizeof *caps) return MMSYSERR_INVALPARAM;
  if (id >= 16) return JOYERR_PARMS;
  if (!answers(static_cast<UINT>(id))) return JOYERR_UNPLUGGED;
  *caps = Caps{};
  size_t i = 0;
  for (; name[i] != 0; ++i) caps->szPname[i] = name[i];
  caps->szPname[i] = static_cast<Char>('A' + id);
  caps->wNumAxes = 6;
  caps->wMaxAxes = 6;
  caps->wNumButtons = static_cast<UINT>(10 + id);
  caps->wMaxButtons = 32;
  return JOYERR_NOERROR;
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) read_environment();
  return TRUE;
}

MMRESULT WINAPI joyGetPosEx(UINT id, LPJOYINFOEX info) {
  InterlockedIncrement(reinterpret_cast<LONG*>(&g_counts.extended));
  g_counts.last_size = info->dwSize;
  g_counts.last_flags = info->dwFlags;
  g_counts.last_extended_id = id;
  if (info->dwXpos | info->dwYpos | info->dwZpos | info->dwRpos |
      info->dwUpos | info->dwVpos | info->dwPOV)
    ++g_counts.dirty_records;
  if (!answers(id)) return JOYERR_UNPLUGGED;
  fill_axes(info, g_state.axes);
  // Fields the driver must ignore get noise.
  info->dwButtons = 0xFFFFFFFFu;
  info->dwButtonNumber = 32;
  info->dwReserved1 = info->dwReserved2 = 0xDEADBEEFu;
  return JOYERR_NOERROR;
}

MMRESULT WINAPI joyGetPos(UINT id, LPJOYINFO info) {
  InterlockedIncrement(reinterpret_cast<LONG*>(&g_counts.basic));
  g_counts.last_basic_id = id;
  if (info->wButtons) ++g_counts.dirty_records;
  if (!answers(id)) return JOYERR_UNPLUGGED;
  // The positions the driver must ignore get noise.
  static const uint32_t kNoise[3] = {0x5555, 0x5555, 0x5555};
  fill_basic(info, kNoise, g_state.buttons);
  return JOYERR_NOERROR;
}

UINT WINAPI joyGetNumDevs() { return 16; }

MMRESULT WINAPI joyGetDevCapsA(UINT_PTR id, LPJOYCAPSA caps, UINT size) {
  return fill_caps(id, caps, size, "stand-in pad ");
}

MMRESULT WINAPI joyGetDevCapsW(UINT_PTR id, LPJOYCAPSW caps, UINT size) {
  return fill_caps(id, caps, size, L"stand-in pad ");
}

void fakejoy_set(const FakeJoyState* state) { g_state = *state; }

void fakejoy_counts(FakeJoyCounts* counts, int reset) {
  *counts = g_counts;
  if (reset) g_counts = FakeJoyCounts{};
}

}  // extern "C"
