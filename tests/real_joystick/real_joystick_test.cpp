// The shipped driver and a "-1" copy of it against two joysticks that answer
// through Wine's own winmm: the stand-in SDL library (sdl_standin.c) gives
// Wine's bus driver two virtual joysticks whose states this program writes
// to a state file. For each state of a table, every analog channel and
// button of each module must equal, bit for bit, what joyGetPosEx and
// joyGetPos give this program directly for the joystick that module reads:
// joystick 0 for the driver, 1 for the copy. The two joysticks are always
// in different states, so a module that reads the other one fails.
//
// usage: real_joystick_test DRIVER.dll STATE_FILE [gtest options]
//        (a path beginning with / is a Unix path, named through Z:)
//        real_joystick_test --ready STATE_FILE    waits until both answer
#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "joydrv32.h"
#include "winmm_records.h"

namespace {

// One virtual joystick's state as the stand-in takes it: SDL's eight axes,
// its hat bits (1 up, 2 right, 4 down, 8 left) and the button mask.
struct SdlState {
  int axes[8];
  unsigned hat;
  unsigned buttons;
};

// What winmm gives for a state: the fields the driver reads.
struct WinmmFields {
  DWORD analog[kAnalogFieldCount];  // X Y Z R U V, then the hat
  DWORD buttons;    // joyGetPosEx's button word
  UINT basic_buttons;  // joyGetPos's button word
};

// The SDL axis each winmm axis shows, X Y Z R U V (found by experiment on
// Wine 8; docs/REAL_JOYSTICK.md). SDL axes 4 and 7 reach no winmm field:
// the stand-in moves axis 4 to force reports.
constexpr int kAxisOfField[6] = {0, 1, 2, 5, 6, 3};

// Returns the hat's winmm value for SDL's hat bits: hundredths of a degree
// clockwise from up, diagonals included, 65535 centred.
DWORD pov_of(unsigned hat) {
  switch (hat) {
    case 1: return 0;
    case 3: return 4500;
    case 2: return 9000;
    case 6: return 13500;
    case 4: return 18000;
    case 12: return 22500;
    case 8: return 27000;
    case 9: return 31500;
    default: return 65535;
  }
}

// Returns the fields winmm gives for STATE: each axis offset by 32768.
WinmmFields expected_fields(const SdlState& s) {
  WinmmFields f = {};
  for (int i = 0; i < 6; ++i) f.analog[i] = static_cast<DWORD>(s.axes[kAxisOfField[i]] + 32768);
  f.analog[6] = pov_of(s.hat);
  f.buttons = s.buttons;
  f.basic_buttons = s.buttons;
  return f;
}

// Reads joystick ID directly; false if either query fails.
bool read_direct(UINT id, WinmmFields* f) {
  JOYINFOEX e = {};
  e.dwSize = sizeof e;
  e.dwFlags = JOY_RETURNALL;
  JOYINFO b = {};
  if (joyGetPosEx(id, &e) != JOYERR_NOERROR || joyGetPos(id, &b) != JOYERR_NOERROR) return false;
  read_axes(e, f->analog);
  f->buttons = e.dwButtons;
  f->basic_buttons = b.wButtons;
  return true;
}

bool same(const WinmmFields& a, const WinmmFields& b) {
  return std::memcmp(a.analog, b.analog, sizeof a.analog) == 0 && a.buttons == b.buttons &&
         a.basic_buttons == b.basic_buttons;
}

std::string describe(const WinmmFields& f) {
  char text[200];
  std::snprintf(text, sizeof text, "X=%lu Y=%lu Z=%lu R=%lu U=%lu V=%lu POV=%lu buttons=%#lx/%#x",
                f.analog[0], f.analog[1], f.analog[2], f.analog[3], f.analog[4], f.analog[5],
                f.analog[6], f.buttons, f.basic_buttons);
  return text;
}

std::string g_state_path;  // the state file as Windows names it
std::string g_driver_path;

// Writes both joysticks' states to the state file, whole or not at all: the
// stand-in reads it while it is replaced.
bool write_states(const SdlState (&states)[2]) {
  std::string text;
  for (const SdlState& s : states) {
    char line[160];
    std::snprintf(line, sizeof line, "%d %d %d %d %d %d %d %d %u %u\n", s.axes[0], s.axes[1],
                  s.axes[2], s.axes[3], s.axes[4], s.axes[5], s.axes[6], s.axes[7], s.hat,
                  s.buttons);
    text += line;
  }
  const std::string temp = g_state_path + ".new";
  HANDLE file = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == text.size() &&
         MoveFileExA(temp.c_str(), g_state_path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// Reads both joysticks until they show WANT, for at most TIMEOUT_MS; returns
// the milliseconds it took, or -1 with what they showed last in SEEN.
long wait_for(const WinmmFields (&want)[2], DWORD timeout_ms, WinmmFields (&seen)[2]) {
  const DWORD start = GetTickCount();
  for (;;) {
    const bool read = read_direct(0, &seen[0]) && read_direct(1, &seen[1]);
    const DWORD elapsed = GetTickCount() - start;
    if (read && same(seen[0], want[0]) && same(seen[1], want[1])) return static_cast<long>(elapsed);
    if (elapsed > timeout_ms) return -1;
    Sleep(1);
  }
}

constexpr SdlState kCentred = {{0, 0, 0, 0, 0, 0, 0, 0}, 0, 0};

struct StateRow {
  const char* name;
  SdlState joystick[2];
};

// Every axis and the hat differ between the two joysticks in every row, and
// each button is pressed on one of them in some row.
const StateRow kStates[] = {
    {"low ends, hat up, all buttons / high ends, hat down, none",
     {{{-32768, -32768, -32768, -32768, 0, -32768, -32768, -32768}, 1, 0xffff},
      {{32767, 32767, 32767, 32767, 0, 32767, 32767, 32767}, 4, 0}}},
    {"high ends, hat right, none / low ends, hat left, all buttons",
     {{{32767, 32767, 32767, 32767, 0, 32767, 32767, 32767}, 2, 0},
      {{-32768, -32768, -32768, -32768, 0, -32768, -32768, -32768}, 8, 0xffff}}},
    {"one step off centre and fractions, hat down / hat centred",
     {{{1, -1, 255, -255, 0, 256, -256, 0}, 4, 0x5555},
      {{-1, 1, -255, 255, 0, -256, 256, 0}, 0, 0xaaaa}}},
    {"distinct values per axis, hat left / hat up-right",
     {{{-20000, -10000, 100, 10000, 0, 20000, 30000, 0}, 8, 0x0201},
      {{20000, 10000, -100, -10000, 0, -20000, -30000, 0}, 3, 0x0102}}},
    {"diagonals: down-right / down-left",
     {{{123, 4567, -8910, 11121, 0, -31415, 27182, 0}, 6, 0x03f0},
      {{-123, -4567, 8910, -11121, 0, 31415, -27182, 0}, 12, 0x000f}}},
    {"centred, no button / up-left, first and tenth buttons",
     {kCentred, {{-7, 7, -7, 7, 0, -7, 7, 0}, 9, 0x0201}}},
};

// How long a state may take to reach winmm: measured at 150-250 ms on an idle
// machine, bounded here for a loaded one.
constexpr DWORD kStateTimeoutMs = 5000;

using Ea = decltype(&stdea);
using Ead = decltype(&stdead);
using Eb = decltype(&stdeb);
using CEa = decltype(&cea);
using CEad = decltype(&cead);
using CEb = decltype(&ceb);

// A module of the driver and its reads, in the stdcall and the cdecl family.
struct Module {
  std::string path;
  HMODULE handle = nullptr;
  Ea stdea = nullptr;
  Ead stdead = nullptr;
  Eb stdeb = nullptr;
  CEa cea = nullptr;
  CEad cead = nullptr;
  CEb ceb = nullptr;
};

template <typename F>
F find(HMODULE m, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(m, name)));
}

bool open_module(Module* m) {
  m->handle = LoadLibraryA(m->path.c_str());
  if (m->handle == nullptr) return false;
  m->stdea = find<Ea>(m->handle, "stdea");
  m->stdead = find<Ead>(m->handle, "stdead");
  m->stdeb = find<Eb>(m->handle, "stdeb");
  m->cea = find<CEa>(m->handle, "cea");
  m->cead = find<CEad>(m->handle, "cead");
  m->ceb = find<CEb>(m->handle, "ceb");
  return m->stdea && m->stdead && m->stdeb && m->cea && m->cead && m->ceb;
}

uint64_t bits_of(double d) {
  uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

// Checks every analog channel and button of module M against FIELDS, the
// direct reading of its joystick.
void expect_module_reads(const char* label, const Module& m, const WinmmFields& f) {
  for (int c = 0; c < 7; ++c) {
    SCOPED_TRACE(std::string(label) + ", analog channel " + std::to_string(c));
    const int32_t whole = static_cast<int32_t>(f.analog[c] >> 8);
    const uint64_t exact = bits_of(static_cast<double>(f.analog[c]) / 256.0);
    EXPECT_EQ(m.stdea(c), whole) << "stdea";
    EXPECT_EQ(m.cea(c), whole) << "cea";
    EXPECT_EQ(bits_of(m.stdead(c)), exact) << "stdead";
    EXPECT_EQ(bits_of(m.cead(c)), exact) << "cead";
  }
  for (int c = 0; c < 10; ++c) {
    SCOPED_TRACE(std::string(label) + ", button " + std::to_string(c));
    const int32_t pressed = static_cast<int32_t>((f.basic_buttons >> c) & 1u);
    EXPECT_EQ(m.stdeb(c), pressed) << "stdeb";
    EXPECT_EQ(m.ceb(c), pressed) << "ceb";
  }
}

// A "-1" copy of the driver in a folder of its own, removed when it goes.
class Copy {
 public:
  explicit Copy(const std::string& driver) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    folder_ = std::string(temp) + "joydrv_real_" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder_.c_str(), nullptr);
    const size_t slash = driver.find_last_of("\\/");
    const std::string file = driver.substr(slash == std::string::npos ? 0 : slash + 1);
    module.path = folder_ + "\\" + file.substr(0, file.size() - 4) + "-1.dll";
    copied = CopyFileA(driver.c_str(), module.path.c_str(), FALSE) && open_module(&module);
  }
  ~Copy() {
    if (module.handle != nullptr) FreeLibrary(module.handle);
    DeleteFileA(module.path.c_str());
    RemoveDirectoryA(folder_.c_str());
  }
  Module module;
  bool copied = false;

 private:
  std::string folder_;
};

TEST(RealJoystick, DriverAndCopyReadTheirOwnJoystickBitForBit) {
  Module driver;
  driver.path = g_driver_path;
  ASSERT_TRUE(open_module(&driver)) << "cannot load " << g_driver_path;
  Copy copy(g_driver_path);
  ASSERT_TRUE(copy.copied) << "cannot make and load " << copy.module.path;

  // The first state includes winmm opening the joystick in this process.
  long first = -1, slowest = 0, total = 0;
  for (const StateRow& row : kStates) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(write_states(row.joystick)) << "cannot write " << g_state_path;
    const WinmmFields want[2] = {expected_fields(row.joystick[0]),
                                 expected_fields(row.joystick[1])};
    WinmmFields seen[2];
    const long took = wait_for(want, kStateTimeoutMs, seen);
    ASSERT_GE(took, 0) << "winmm did not show the state within " << kStateTimeoutMs << " ms:\n"
                       << "  joystick 0 wanted " << describe(want[0]) << "\n             saw "
                       << describe(seen[0]) << "\n  joystick 1 wanted " << describe(want[1])
                       << "\n             saw " << describe(seen[1]);
    if (first < 0) {
      first = took;
    } else {
      slowest = took > slowest ? took : slowest;
      total += took;
    }
    expect_module_reads("driver, joystick 0", driver, seen[0]);
    expect_module_reads("-1 copy, joystick 1", copy.module, seen[1]);
  }
  const long later = static_cast<long>(sizeof kStates / sizeof kStates[0]) - 1;
  std::printf("the first state reached winmm in %ld ms; the %ld later ones in %ld ms at most, "
              "%ld ms on average\n", first, later, slowest, total / later);
  FreeLibrary(driver.handle);
}

// Names a Unix path as Wine's Z: drive does.
std::string windows_path(const char* unix_path) {
  std::string path = std::string("Z:") + unix_path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// Centres both joysticks and waits, longer than a test does (the first
// session of a prefix installs the devices), until both answer so.
int wait_ready() {
  const SdlState centred[2] = {kCentred, kCentred};
  if (!write_states(centred)) {
    std::fprintf(stderr, "cannot write %s\n", g_state_path.c_str());
    return 1;
  }
  const WinmmFields want[2] = {expected_fields(kCentred), expected_fields(kCentred)};
  WinmmFields seen[2];
  const long took = wait_for(want, 120000, seen);
  if (took < 0) {
    std::fprintf(stderr, "the test joysticks do not answer winmm: joystick 0 shows %s, 1 shows %s\n",
                 describe(seen[0]).c_str(), describe(seen[1]).c_str());
    return 1;
  }
  std::printf("both test joysticks answer winmm, centred, after %ld ms\n", took);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc == 3 && std::strcmp(argv[1], "--ready") == 0) {
    g_state_path = windows_path(argv[2]);
    return wait_ready();
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: real_joystick_test DRIVER.dll STATE_FILE | --ready STATE_FILE\n");
    return 2;
  }
  g_driver_path = argv[1][0] == '/' ? windows_path(argv[1]) : argv[1];
  g_state_path = windows_path(argv[2]);
  return RUN_ALL_TESTS();
}
