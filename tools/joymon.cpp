// joymon: a console monitor of a driver of this interface. It shows the
// driver's title and detail and a table of every channel, with its name and
// reading, refreshed about 20 times a second; keys toggle the relays and
// step the analog output. Only the driver's exports are used, looked up by
// name, so it works with any driver of the interface.
//
//   joymon [DRIVER.dll]            live table in the console (DRIVER.dll
//                                  is a path, or a name in the current
//                                  folder; default: joydrv32.dll beside
//                                  joymon, or joydrv64.dll beside the
//                                  64-bit joymon)
//   joymon --once [DRIVER.dll]     one snapshot, then exit
//   joymon --count N [DRIVER.dll]  stop after N refreshes
//   joymon --probe-joystick        exit 0 when joystick 0 answers
//   joymon --help                  usage, keys and exit codes
//
// When its output is not a console it prints one snapshot per line and
// takes the same keys from its standard input, so scripts can drive it;
// without --count it then stops once that input is exhausted.
#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/core_ops.h"
#define JOYDRV_NO_IMPORT_LIBRARY  // the monitor loads the driver it is given
#include "joydrv32.h"
#include "tool_support.h"

namespace {

using tools::format;
using StdName = const char*(JOYDRV_STDCALL*)(int32_t);
using StdText = const char*(JOYDRV_STDCALL*)();
using StdInt = int32_t(JOYDRV_STDCALL*)(int32_t);
using StdIntInt = int32_t(JOYDRV_STDCALL*)(int32_t, int32_t);
using StdDbl = double(JOYDRV_STDCALL*)(int32_t);
using StdIntDbl = double(JOYDRV_STDCALL*)(int32_t, double);
using CInt = int32_t(JOYDRV_CDECL*)(int32_t);

constexpr int32_t kAnalogCount = joydrv::channel_count(joydrv::ChannelKind::AnalogIn);
constexpr int32_t kButtonCount = joydrv::channel_count(joydrv::ChannelKind::Button);
constexpr int32_t kRelayCount = joydrv::channel_count(joydrv::ChannelKind::Relay);
static_assert(joydrv::channel_count(joydrv::ChannelKind::AnalogOut) == 1,
              "the monitor shows and steps the one analog output, channel 0");
static_assert(kRelayCount % 2 == 0, "the console shows the relays in two columns");
constexpr DWORD kRefreshMs = 50;
constexpr double kOutputStep = 1.0;

struct Driver {
  std::string path;  // the module loaded
  StdText title, detail;
  StdName analog_name, button_name, output_name, relay_name;
  StdInt read_int, read_button, read_relay;
  StdDbl read_double, read_output;
  CInt read_output_int;  // the stdcall family has no integer read-back
  StdIntInt set_relay;
  StdIntDbl set_output;
};

// One reading of every channel, taken together for one refresh.
struct Snapshot {
  int32_t ea[kAnalogCount];
  double ead[kAnalogCount];
  int32_t eb[kButtonCount];
  int32_t rsa;
  double rsad;
  int32_t rsb[kRelayCount];
};

// Looks up one export; reports it when the driver lacks it.
template <typename F>
bool resolve(HMODULE module, const char* name, F* out) {
  *out = tools::export_function<F>(module, name);
  if (*out == nullptr) std::fprintf(stderr, "joymon: the driver lacks %s\n", name);
  return *out != nullptr;
}

// Looks up every export the monitor calls; reports each one missing.
bool load(HMODULE m, Driver* d) {
  bool ok = true;
  ok &= resolve(m, "stdtitre", &d->title);
  ok &= resolve(m, "stddetail", &d->detail);
  ok &= resolve(m, "stdnea", &d->analog_name);
  ok &= resolve(m, "stdneb", &d->button_name);
  ok &= resolve(m, "stdnsad", &d->output_name);
  ok &= resolve(m, "stdnsb", &d->relay_name);
  ok &= resolve(m, "stdea", &d->read_int);
  ok &= resolve(m, "stdeb", &d->read_button);
  ok &= resolve(m, "stdrsb", &d->read_relay);
  ok &= resolve(m, "stdead", &d->read_double);
  ok &= resolve(m, "stdrsad", &d->read_output);
  ok &= resolve(m, "crsa", &d->read_output_int);
  ok &= resolve(m, "stdsb", &d->set_relay);
  ok &= resolve(m, "stdsad", &d->set_output);
  return ok;
}

// Reads every channel once.
Snapshot take_snapshot(const Driver& d) {
  Snapshot s;
  for (int32_t ch = 0; ch < kAnalogCount; ++ch) {
    s.ea[ch] = d.read_int(ch);
    s.ead[ch] = d.read_double(ch);
  }
  for (int32_t ch = 0; ch < kButtonCount; ++ch) s.eb[ch] = d.read_button(ch);
  s.rsa = d.read_output_int(0);
  s.rsad = d.read_output(0);
  for (int32_t ch = 0; ch < kRelayCount; ++ch) s.rsb[ch] = d.read_relay(ch);
  return s;
}

// Tells whether the driver's title says that its joystick is simulated.
bool is_simulated(const char* title) {
  for (const char* p = title; *p != '\0'; ++p)
    if (_strnicmp(p, "simul", 5) == 0) return true;
  return false;
}

const char kSimulatedNote[] =
    "simulated joystick: no hardware, the readings are computed from the clock";
// Returns the line that lists the keys.
std::string keys_help() {
  return format("keys: 0-%d switch a relay (sb)  + - step the analog output (sad)  q quit",
                kRelayCount - 1);
}

// Applies one key; returns false when the key asks to quit.
bool apply_key(const Driver& d, int key) {
  if (key >= '0' && key < '0' + kRelayCount) {
    const int32_t ch = key - '0';
    d.set_relay(ch, d.read_relay(ch) == 1 ? 0 : 1);
  } else if (key == '+' || key == '=') {
    d.set_output(0, d.read_output(0) + kOutputStep);
  } else if (key == '-' || key == '_') {
    d.set_output(0, d.read_output(0) - kOutputStep);
  } else if (key == 'q' || key == 'Q' || key == 27 || key == 3) {
    return false;
  }
  return true;
}

// Prints the full table once, for --once.
void print_snapshot(const Driver& d, const Snapshot& s) {
  std::printf("%s\n%s\n", d.title(), d.detail());
  if (is_simulated(d.title())) std::printf("%s\n", kSimulatedNote);
  std::printf("\nanalog inputs\n");
  for (int32_t ch = 0; ch < kAnalogCount; ++ch)
    std::printf("  %d  %-14s %8d %18.8f\n", ch, d.analog_name(ch), s.ea[ch], s.ead[ch]);
  std::printf("buttons\n");
  for (int32_t ch = 0; ch < kButtonCount; ++ch)
    std::printf("  %d  %-14s %s\n", ch, d.button_name(ch), s.eb[ch] ? "pressed" : "released");
  std::printf("analog output\n  0  %-14s %8d %18.8f\n", d.output_name(0), s.rsa, s.rsad);
  std::printf("relays\n");
  for (int32_t ch = 0; ch < kRelayCount; ++ch)
    std::printf("  %d  %-14s %s\n", ch, d.relay_name(ch), s.rsb[ch] ? "on" : "off");
}

// Prints one snapshot as one line of name=value fields, for the line mode.
void print_line(const Driver& d, const Snapshot& s) {
  std::string line;
  for (int32_t ch = 0; ch < kAnalogCount; ++ch)
    line += format("%s=%d/%.8f; ", d.analog_name(ch), s.ea[ch], s.ead[ch]);
  for (int32_t ch = 0; ch < kButtonCount; ++ch)
    line += format("%s=%d; ", d.button_name(ch), s.eb[ch]);
  line += format("%s=%d/%.8f; ", d.output_name(0), s.rsa, s.rsad);
  for (int32_t ch = 0; ch < kRelayCount; ++ch)
    line += format("%s=%d%s", d.relay_name(ch), s.rsb[ch], ch + 1 < kRelayCount ? "; " : "");
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// --- the live console table ------------------------------------------------

// A part of a line drawn in its own colours, as a pressed button.
struct Span {
  size_t from, length;
  WORD attributes;
};

struct ScreenLine {
  std::string text;
  WORD attributes;
  std::vector<Span> spans;
};

// Splits a text into lines of at most width characters, at blanks where
// it can.
std::vector<std::string> wrap(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (text.size() - start > width) {
    size_t cut = text.rfind(' ', start + width);
    if (cut == std::string::npos || cut <= start) cut = start + width;
    lines.push_back(text.substr(start, cut - start));
    start = cut < text.size() && text[cut] == ' ' ? cut + 1 : cut;
  }
  lines.push_back(text.substr(start));
  return lines;
}

// Columns of the two blocks when they stand side by side.
constexpr size_t kRightColumn = 50;
constexpr size_t kSideBySideWidth = 72;

// Lays out the table for a console of the given width: the analog inputs
// and output on the left, the buttons on the right (below them on a
// narrow console), the relays and the keys underneath.
std::vector<ScreenLine> layout(const Driver& d, const Snapshot& s, size_t width,
                               WORD normal) {
  const WORD bright = normal | FOREGROUND_INTENSITY;
  const WORD lit = FOREGROUND_GREEN | FOREGROUND_INTENSITY | (normal & 0xF0);
  const WORD warn = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_INTENSITY |
                    (normal & 0xF0);
  std::vector<ScreenLine> out;
  auto add = [&out](std::string text, WORD attributes) {
    out.push_back({std::move(text), attributes, {}});
  };
  add(format("joymon - %s", d.title()), bright);
  for (const std::string& l : wrap(d.path, width)) add(l, normal);
  for (const std::string& l : wrap(d.detail(), width)) add(l, normal);
  if (is_simulated(d.title()))
    for (const std::string& l : wrap(kSimulatedNote, width)) add(l, warn);
  add("", normal);

  std::vector<ScreenLine> left, right;
  left.push_back({format("analog inputs %17s %16s", "ea", "ead"), bright, {}});
  for (int32_t ch = 0; ch < kAnalogCount; ++ch)
    left.push_back({format("  %d  %-14s %11d %16.8f", ch, d.analog_name(ch), s.ea[ch],
                           s.ead[ch]), normal, {}});
  left.push_back({"", normal, {}});
  left.push_back({format("analog output %17s %16s", "rsa", "rsad"), bright, {}});
  left.push_back({format("  0  %-14s %11d %16.8f", d.output_name(0), s.rsa, s.rsad),
                  normal, {}});
  right.push_back({"buttons          eb", bright, {}});
  for (int32_t ch = 0; ch < kButtonCount; ++ch) {
    ScreenLine l = {format("  %d  %-10s  [%c]", ch, d.button_name(ch), s.eb[ch] ? '#' : ' '),
                    normal, {}};
    if (s.eb[ch]) l.spans.push_back({l.text.size() - 3, 3, lit});
    right.push_back(l);
  }
  if (width >= kSideBySideWidth) {
    for (size_t row = 0; row < left.size() || row < right.size(); ++row) {
      ScreenLine l = row < left.size() ? left[row] : ScreenLine{"", normal, {}};
      if (row < right.size()) {
        const ScreenLine& r = right[row];
        l.text.resize(kRightColumn, ' ');
        // The right block keeps its own colours.
        l.spans.push_back({kRightColumn, r.text.size(), r.attributes});
        for (const Span& sp : r.spans)
          l.spans.push_back({kRightColumn + sp.from, sp.length, sp.attributes});
        l.text += r.text;
      }
      out.push_back(l);
    }
  } else {
    out.insert(out.end(), left.begin(), left.end());
    out.push_back({"", normal, {}});
    out.insert(out.end(), right.begin(), right.end());
  }

  add("", normal);
  add("relays                 rsb", bright);
  for (int32_t row = 0; row < kRelayCount / 2; ++row) {
    ScreenLine l = {"", normal, {}};
    for (int32_t ch : {row, row + kRelayCount / 2}) {
      const std::string cell = format("  %d  %-10s  ", ch, d.relay_name(ch));
      l.text += cell;
      if (s.rsb[ch]) l.spans.push_back({l.text.size(), 2, lit});
      l.text += s.rsb[ch] ? "on      " : "off     ";
    }
    out.push_back(l);
  }
  add("", normal);
  for (const std::string& l : wrap(keys_help(), width)) add(l, normal);
  return out;
}

// Draws the lines at the top of the console window in one write, each
// padded to the width so that nothing of the previous frame stays.
void draw(HANDLE out, const std::vector<ScreenLine>& lines, SHORT width, SHORT top) {
  std::vector<CHAR_INFO> cells(static_cast<size_t>(width) * lines.size());
  for (size_t row = 0; row < lines.size(); ++row) {
    const ScreenLine& line = lines[row];
    for (SHORT col = 0; col < width; ++col) {
      CHAR_INFO& c = cells[row * width + col];
      const size_t at = static_cast<size_t>(col);
      c.Char.AsciiChar = at < line.text.size() ? line.text[at] : ' ';
      c.Attributes = line.attributes;
      for (const Span& sp : line.spans)
        if (at >= sp.from && at < sp.from + sp.length) c.Attributes = sp.attributes;
    }
  }
  const COORD size = {width, static_cast<SHORT>(lines.size())};
  SMALL_RECT region = {0, top, static_cast<SHORT>(width - 1),
                       static_cast<SHORT>(top + lines.size() - 1)};
  WriteConsoleOutputA(out, cells.data(), size, COORD{0, 0}, &region);
}

// Reads the keys pressed on a console since the last call and applies
// them; returns false once a key asked to quit.
bool poll_console_keys(const Driver& d, HANDLE in) {
  DWORD pending = 0;
  while (GetNumberOfConsoleInputEvents(in, &pending) && pending > 0) {
    INPUT_RECORD record;
    DWORD got = 0;
    if (!ReadConsoleInputA(in, &record, 1, &got) || got == 0) break;
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
    const KEY_EVENT_RECORD& k = record.Event.KeyEvent;
    int key = static_cast<unsigned char>(k.uChar.AsciiChar);
    if (k.wVirtualKeyCode == VK_UP) key = '+';
    if (k.wVirtualKeyCode == VK_DOWN) key = '-';
    if (!apply_key(d, key)) return false;
  }
  return true;
}

// Waits for the next refresh. On a console it waits on the input handle
// instead of sleeping: a key ends the wait early, and Wine's console only
// takes keys from its terminal while someone waits on that handle.
void pause_for_keys(HANDLE in, bool console_input) {
  if (console_input)
    WaitForSingleObject(in, kRefreshMs);
  else
    Sleep(kRefreshMs);
}

// Tells whether a handle is a console input, in which case its mode is
// stored.
bool is_console_input(HANDLE in, DWORD* mode) {
  return in != INVALID_HANDLE_VALUE && in != nullptr && GetConsoleMode(in, mode);
}

// Runs the live table until q; returns the exit code.
int run_console(const Driver& d, HANDLE out, HANDLE in, long count) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  GetConsoleScreenBufferInfo(out, &info);
  const SHORT width = static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1);
  const SHORT top = info.srWindow.Top;
  CONSOLE_CURSOR_INFO cursor, hidden;
  GetConsoleCursorInfo(out, &cursor);
  hidden = cursor;
  hidden.bVisible = FALSE;
  SetConsoleCursorInfo(out, &hidden);
  // Keys arrive one by one, unechoed; Ctrl+C arrives as a key and quits.
  DWORD in_mode = 0;
  const bool has_input = is_console_input(in, &in_mode);
  if (has_input) SetConsoleMode(in, 0);

  // Clear the window once; each frame then overwrites its own lines.
  DWORD written;
  FillConsoleOutputCharacterA(out, ' ', static_cast<DWORD>(width) *
                              (info.srWindow.Bottom - top + 1), COORD{0, top}, &written);
  size_t drawn = 0;
  bool running = true;
  for (long n = 0; running && (count < 0 || n < count); ++n) {
    const std::vector<ScreenLine> lines =
        layout(d, take_snapshot(d), static_cast<size_t>(width), info.wAttributes);
    draw(out, lines, width, top);
    drawn = lines.size();
    pause_for_keys(in, has_input);
    if (has_input) running = poll_console_keys(d, in);
  }
  // The last frame shows what the last keys did.
  const std::vector<ScreenLine> last =
      layout(d, take_snapshot(d), static_cast<size_t>(width), info.wAttributes);
  draw(out, last, width, top);
  drawn = last.size();
  if (has_input) SetConsoleMode(in, in_mode);
  SetConsoleCursorInfo(out, &cursor);
  SetConsoleCursorPosition(out, COORD{0, static_cast<SHORT>(top + drawn)});
  return 0;
}

// --- the line mode ---------------------------------------------------------

// Keys read from a standard input that is not a console (a pipe, a file,
// the null device), by a thread of their own so that the refresh never
// waits on them.
struct KeyQueue {
  CRITICAL_SECTION lock;
  std::string keys;
  bool ended = false;  // the input is exhausted
};

// Collects the bytes of the standard input until it ends.
DWORD WINAPI read_keys(void* param) {
  KeyQueue* q = static_cast<KeyQueue*>(param);
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  char c;
  DWORD got;
  while (ReadFile(in, &c, 1, &got, nullptr) && got == 1) {
    EnterCriticalSection(&q->lock);
    q->keys += c;
    LeaveCriticalSection(&q->lock);
  }
  EnterCriticalSection(&q->lock);
  q->ended = true;
  LeaveCriticalSection(&q->lock);
  return 0;
}

// Prints a line per refresh until q, until the count, or, without a count,
// once the standard input (when not a console) is exhausted, so that a
// monitor started with no input and no console prints one line and stops.
int run_lines(const Driver& d, long count) {
  static KeyQueue queue;
  InitializeCriticalSection(&queue.lock);
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  DWORD in_mode = 0;
  const bool console_input = is_console_input(in, &in_mode);
  if (console_input)
    SetConsoleMode(in, 0);
  else if (in == INVALID_HANDLE_VALUE || in == nullptr ||
           CreateThread(nullptr, 0, read_keys, &queue, 0, nullptr) == nullptr)
    queue.ended = true;
  bool running = true;
  for (long n = 0; running && (count < 0 || n < count); ++n) {
    if (console_input) running = poll_console_keys(d, in);
    EnterCriticalSection(&queue.lock);
    const std::string keys = queue.keys;
    const bool ended = queue.ended;
    queue.keys.clear();
    LeaveCriticalSection(&queue.lock);
    for (char k : keys)
      if (running) running = apply_key(d, static_cast<unsigned char>(k));
    print_line(d, take_snapshot(d));
    if (ended && count < 0) running = false;
    if (running) pause_for_keys(in, console_input);
  }
  if (console_input) SetConsoleMode(in, in_mode);
  return 0;
}

// Asks winmm itself whether joystick 0 answers; the driver cannot tell,
// since it reports a missing joystick as a joystick at rest.
int probe_joystick() {
  HMODULE winmm = LoadLibraryA("winmm.dll");
  using GetPosEx = MMRESULT(WINAPI*)(UINT, JOYINFOEX*);
  const GetPosEx get = winmm ? tools::export_function<GetPosEx>(winmm, "joyGetPosEx") : nullptr;
  if (get == nullptr) {
    std::printf("joymon: no joystick functions on this system\n");
    return 1;
  }
  JOYINFOEX info = {};
  info.dwSize = sizeof info;
  info.dwFlags = JOY_RETURNALL;
  const MMRESULT r = get(JOYSTICKID1, &info);
  if (r == JOYERR_NOERROR) {
    std::printf("joymon: joystick 0 answers\n");
    return 0;
  }
  std::printf("joymon: joystick 0 does not answer (code %u)\n", r);
  return 1;
}

// --- the command line and the driver --------------------------------------

// What the command line asks for.
struct Options {
  const char* driver = nullptr;  // null: the default driver beside joymon
  bool once = false;
  long count = -1;  // refreshes, -1 for no limit
  bool probe = false;
  bool help = false;
};

// The driver joymon shows when none is named: the one in its own folder.
constexpr const char* kDefaultDriver = sizeof(void*) == 8 ? "joydrv64.dll" : "joydrv32.dll";

// Reads the command line into the options; returns "" or why it is
// refused, in one line.
std::string parse_options(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0 ||
        std::strcmp(arg, "/?") == 0) {
      o->help = true;
    } else if (std::strcmp(arg, "--once") == 0) {
      o->once = true;
    } else if (std::strcmp(arg, "--count") == 0) {
      if (o->count >= 0) return "--count given twice";
      if (i + 1 == argc) return "--count needs a number of refreshes";
      char* end;
      o->count = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || end == argv[i] || o->count < 1)
        return format("--count needs a whole number of refreshes of at least 1, not '%s'",
                      argv[i]);
    } else if (std::strcmp(arg, "--probe-joystick") == 0) {
      o->probe = true;
    } else if (arg[0] == '-') {
      return format("unknown option %s", arg);
    } else if (o->driver != nullptr) {
      return format("one driver at a time, not both %s and %s", o->driver, arg);
    } else {
      o->driver = arg;
    }
  }
  if (o->help) return "";
  if (o->once && o->count >= 0) return "--once and --count cannot be used together";
  if (o->probe && (o->once || o->count >= 0 || o->driver != nullptr))
    return "--probe-joystick takes no other argument";
  return "";
}

// Prints how to call joymon, its keys and its exit codes.
void print_help() {
  std::printf(
      "usage: joymon [--once | --count N] [DRIVER.dll]\n"
      "       joymon --probe-joystick\n"
      "       joymon --help\n"
      "Shows the title, the detail and every channel of a driver of this\n"
      "interface, refreshed about 20 times a second.\n"
      "  DRIVER.dll        the driver to show: a path, or a file name in the\n"
      "                    current folder (never one found elsewhere); without\n"
      "                    it, %s in joymon's own folder\n"
      "  --once            print one full snapshot and exit\n"
      "  --count N         stop after N refreshes\n"
      "  --probe-joystick  ask the system whether joystick 0 answers\n"
      "  --help            show this help\n"
      "When its output is not a console, joymon prints one line per refresh\n"
      "and takes the keys from its standard input; without --count it stops\n"
      "once that input ends.\n"
      "%s\n"
      "Exit codes: 0 done, or with --probe-joystick joystick 0 answers;\n"
      "1 joystick 0 does not answer; 2 bad arguments, or the driver did not\n"
      "load or is not a driver of this interface.\n",
      kDefaultDriver, keys_help().c_str());
}

// Loads the driver the options name (a path as the user means it, or the
// default beside joymon) and looks up what the monitor calls; says why on
// the standard error and returns null when it cannot.
HMODULE open_monitored(const Options& o, Driver* d) {
  const std::string path =
      o.driver != nullptr ? std::string(o.driver) : tools::beside_program(kDefaultDriver);
  const tools::LoadedDriver loaded = tools::load_driver("joymon", path.c_str(), true);
  if (loaded.module == nullptr) return nullptr;
  d->path = loaded.path;
  if (!load(loaded.module, d)) {
    FreeLibrary(loaded.module);
    return nullptr;
  }
  return loaded.module;
}

}  // namespace

// Reads the command line, loads the driver and runs the chosen mode.
int main(int argc, char** argv) {
  Options options;
  const std::string refused = parse_options(argc, argv, &options);
  if (!refused.empty()) {
    std::fprintf(stderr, "joymon: %s (joymon --help shows the usage)\n", refused.c_str());
    return 2;
  }
  if (options.help) {
    print_help();
    return 0;
  }
  if (options.probe) return probe_joystick();
  Driver driver;
  const HMODULE module = open_monitored(options, &driver);
  if (module == nullptr) return 2;

  int rc = 0;
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode;
  if (options.once) {
    std::printf("joymon: %s\n", driver.path.c_str());
    print_snapshot(driver, take_snapshot(driver));
  } else if (GetConsoleMode(out, &mode)) {
    rc = run_console(driver, out, GetStdHandle(STD_INPUT_HANDLE), options.count);
  } else {
    // The standard output carries one snapshot per line, nothing else.
    std::fprintf(stderr, "joymon: %s\n", driver.path.c_str());
    rc = run_lines(driver, options.count);
  }
  FreeLibrary(module);
  return rc;
}
