// joymon: a console monitor of a driver of this interface. It shows the
// driver's title and detail, the winmm joystick it reads, and a table of
// every channel, with its name and reading, refreshed about 20 times a
// second; keys toggle the relays and step the analog output. Only the
// driver's exports are used, looked up by name, so it works with any driver
// of the interface. It also lists the machine's winmm joysticks and the
// copy of the driver that reads each.
//
//   joymon [DRIVER.dll]            live table in the console (DRIVER.dll
//                                  is a path, or a name in the current
//                                  folder; default: joydrv32.dll beside
//                                  joymon, or joydrv64.dll beside the
//                                  64-bit joymon)
//   joymon --once [DRIVER.dll]     one snapshot, then exit
//   joymon --count N [DRIVER.dll]  stop after N refreshes
//   joymon --list [DRIVER.dll]     the winmm joysticks 0 to 15 and the
//                                  copies of the driver that read them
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

#include "channel_driver.h"
#include "console.h"
#include "joystick_notes.h"
#include "joysticks.h"
#include "layout.h"
#include "tool_support.h"

namespace {

using tools::format;
using tools::ask_winmm;
using tools::winmm_words;
using tools::kAnalogCount;
using tools::kButtonCount;
using tools::kRelayCount;
using tools::Snapshot;
using tools::take_snapshot;
using tools::WinmmAnswer;
using Driver = tools::ChannelDriver;
using joymon::ask_machine;
using joymon::joystick_of;
using joymon::Machine;
using joymon::no_reading;
using joymon::notes_for;
using joymon::print_list;
using joymon::WinmmCache;
constexpr DWORD kRefreshMs = 50;
constexpr double kOutputStep = 1.0;


// Applies one key; returns false when the key asks to quit.
bool apply_key(const Driver& d, int key) {
  if (key >= '0' && key < '0' + kRelayCount) {
    const int32_t ch = key - '0';
    d.set_relay(ch, d.read_relay(ch) == 1 ? 0 : 1);
  } else if (key == '+' || key == '=') {
    d.set_output(0, d.read_output(0) + kOutputStep);
  } else if (key == '-' || key == '_') {
    d.set_output(0, d.read_output(0) - kOutputStep);
  } else if (key == ']' || key == '[') {
    d.set_output_int(0, d.read_output_int(0) + (key == ']' ? 1 : -1));
  } else if (key == 'q' || key == 'Q' || key == 27 || key == 3) {
    return false;
  }
  return true;
}

// Prints the full table once, for --once; returns whether its joystick
// gave no reading.
bool print_snapshot(const Driver& d, const Snapshot& s) {
  std::string reads;
  const uint32_t id = joystick_of(d, &reads);
  const Machine m = ask_machine(id);
  std::printf("reads %s\n%s\n%s\n", reads.c_str(), d.title(), d.detail());
  for (const std::string& note : notes_for(d, s, id, m)) std::printf("%s\n", note.c_str());
  const bool none = no_reading(d, m);
  std::printf("\nanalog inputs\n");
  for (int32_t ch = 0; ch < kAnalogCount; ++ch)
    std::printf("  %d  %-14s %8d %18.8f  %s\n", ch, d.analog_name(ch), s.ea[ch], s.ead[ch],
                none ? "no reading" : ch == tools::kHatChannel ? tools::hat_direction(s.ead[ch]).c_str() : "");
  std::printf("buttons\n");
  for (int32_t ch = 0; ch < kButtonCount; ++ch)
    std::printf("  %d  %-14s %s\n", ch, d.button_name(ch), s.eb[ch] ? "pressed" : "released");
  std::printf("analog output\n  0  %-14s %8d %18.8f\n", d.output_name(0), s.rsa, s.rsad);
  std::printf("relays\n");
  for (int32_t ch = 0; ch < kRelayCount; ++ch)
    std::printf("  %d  %-14s %s\n", ch, d.relay_name(ch), s.rsb[ch] ? "on" : "off");
  return none;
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

// Builds what one refresh of the live table shows.
joymon::View make_view(const Driver& d, const Snapshot& s, WinmmCache* winmm) {
  joymon::View v;
  const uint32_t id = joystick_of(d, &v.reads);
  const Machine m = winmm->ask(id);
  v.no_reading = no_reading(d, m);
  v.notes = notes_for(d, s, id, m);
  // A driver of another make may give a null text: it shows as empty.
  using tools::text_or_empty;
  v.title = text_or_empty(d.title());
  v.path = d.path;
  v.detail = text_or_empty(d.detail());
  for (int32_t ch = 0; ch < kAnalogCount; ++ch) v.analog_names[ch] = text_or_empty(d.analog_name(ch));
  for (int32_t ch = 0; ch < kButtonCount; ++ch) v.button_names[ch] = text_or_empty(d.button_name(ch));
  v.output_name = text_or_empty(d.output_name(0));
  for (int32_t ch = 0; ch < kRelayCount; ++ch) v.relay_names[ch] = text_or_empty(d.relay_name(ch));
  v.s = s;
  return v;
}

// Draws one frame of the live table for the console's present size.
void draw_live(joymon::LiveConsole* c, const Driver& d, WinmmCache* winmm) {
  const Snapshot s = take_snapshot(d);
  const joymon::Size size = joymon::live_size(c);
  joymon::draw_frame(c, joymon::layout(make_view(d, s, winmm), size.width, size.height), size);
}

// Runs the live table until q or Esc (exit code 0) or Ctrl+C (130), or for
// count refreshes; leaves the cursor on a fresh line below the table.
int run_console(const Driver& d, HANDLE out, HANDLE in, long count) {
  joymon::LiveConsole console;
  joymon::begin_live(&console, out, in);
  WinmmCache winmm;
  int rc = 0;
  bool running = true;
  for (long n = 0; running && (count < 0 || n < count); ++n) {
    draw_live(&console, d, &winmm);
    for (const joymon::Key& key : joymon::read_keys(&console, kRefreshMs)) {
      if (key.kind == joymon::KeyKind::Interrupt) rc = 130;
      running = running && key.kind == joymon::KeyKind::Char && apply_key(d, key.ch);
      if (!running) break;
    }
  }
  // The last frame shows what the last keys did.
  draw_live(&console, d, &winmm);
  joymon::end_live(&console);
  return rc;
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
    if (k.wVirtualKeyCode == VK_ESCAPE) key = 27;  // Wine's console gives Esc no character
    if (k.wVirtualKeyCode == VK_UP) key = '+';
    if (k.wVirtualKeyCode == VK_DOWN) key = '-';
    if (!apply_key(d, key)) return false;
  }
  return true;
}

// Waits for the next refresh. On a console it waits on the input handle
// instead of sleeping: a key ends the wait early, and Wine's console only
// takes keys from its terminal while someone waits on that handle.
void pause_for_keys(HANDLE in, bool console_input, DWORD ms) {
  if (console_input)
    WaitForSingleObject(in, ms);
  else
    Sleep(ms);
}

// Tells whether a handle is a console input, in which case its mode is
// stored.
bool is_console_input(HANDLE in, DWORD* mode) {
  return in != INVALID_HANDLE_VALUE && in != nullptr && GetConsoleMode(in, mode);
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
  // Each refresh is due kRefreshMs after the one before, however long the
  // reading and the printing took.
  DWORD due = GetTickCount();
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
    due += kRefreshMs;
    const DWORD now = GetTickCount();
    if (static_cast<LONG>(due - now) <= 0) due = now;  // late: no catching up
    if (running) pause_for_keys(in, console_input, due - now);
  }
  if (console_input) SetConsoleMode(in, in_mode);
  return 0;
}

// Asks winmm itself whether joystick 0 answers; the driver cannot tell,
// since it reads 0 on every channel when no joystick answers.
int probe_joystick() {
  const WinmmAnswer w = ask_winmm(0);
  if (!w.available) {
    std::printf("joymon: no joystick functions on this system\n");
    return 1;
  }
  if (w.code == JOYERR_NOERROR) {
    std::printf("joymon: joystick 0 answers winmm\n");
    return 0;
  }
  std::printf("joymon: joystick 0 does not answer winmm (%s, code %u)\n", winmm_words(w.code),
              w.code);
  return 1;
}

// --- the command line and the driver --------------------------------------

// What the command line asks for.
struct Options {
  const char* driver = nullptr;  // null: the default driver beside joymon
  bool once = false;
  long count = -1;  // refreshes, -1 for no limit
  bool probe = false;
  bool list = false;
  bool help = false;
};

// The driver joymon shows when none is named: the one in its own folder.
using tools::kDefaultDriver;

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
      if (i + 1 == argc) return "--count needs a number of refreshes after it, as in --count 20";
      char* end;
      o->count = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || end == argv[i] || o->count < 1)
        return format("--count needs a whole number of refreshes of at least 1, not '%s'",
                      argv[i]);
    } else if (std::strcmp(arg, "--probe-joystick") == 0) {
      o->probe = true;
    } else if (std::strcmp(arg, "--list") == 0) {
      o->list = true;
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
  if (o->probe && (o->once || o->count >= 0 || o->driver != nullptr || o->list))
    return "--probe-joystick takes no other argument";
  if (o->list && (o->once || o->count >= 0))
    return "--list takes no other option, only a driver";
  return "";
}

// Prints how to call joymon, its keys and its exit codes.
void print_help() {
  std::printf(
      "usage: joymon [--once | --count N] [DRIVER.dll]\n"
      "       joymon --list [DRIVER.dll]\n"
      "       joymon --probe-joystick\n"
      "       joymon --help\n"
      "Shows the title, the detail, the joystick read and every channel of a\n"
      "driver of this interface, refreshed about 20 times a second.\n"
      "  DRIVER.dll        the driver to show: a path, or a file name in the\n"
      "                    current folder (never one found elsewhere); without\n"
      "                    it, %s in joymon's own folder\n"
      "  --once            print one full snapshot and exit\n"
      "  --count N         stop after N refreshes\n"
      "  --list            list the winmm joysticks 0 to 15: whether each\n"
      "                    answers, its axes, buttons and product name, and\n"
      "                    the copy of the driver that reads it (NAME-N.dll)\n"
      "  --probe-joystick  ask winmm whether joystick 0 answers\n"
      "  --help            show this help\n"
      "When its output is not a console, joymon prints one line per refresh\n"
      "and takes the keys from its standard input; without --count it stops\n"
      "once that input ends.\n"
      "%s\n"
      "Exit codes: 0 done, or with --probe-joystick joystick 0 answers;\n"
      "1 joystick 0 does not answer, or the system has no joystick functions;\n"
      "2 bad arguments, or the driver did not load or is not a driver of this\n"
      "interface; 130 the live table was ended by Ctrl+C.\n",
      kDefaultDriver, joymon::keys_help().c_str());
}

// Loads the driver the options name (a path as the user means it, or the
// default beside joymon) and looks up what the monitor calls; says why on
// the standard error and returns false when it cannot.
bool open_monitored(const Options& o, Driver* d) {
  const std::string path =
      o.driver != nullptr ? std::string(o.driver) : tools::beside_program(kDefaultDriver);
  std::string why;
  if (tools::bind_channel_driver(tools::open_driver(path, "joymon"), d, &why)) return true;
  std::fprintf(stderr, "joymon: %s\n", why.c_str());
  return false;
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
  if (options.list)
    return print_list(options.driver != nullptr ? std::string(options.driver)
                                                : tools::beside_program(kDefaultDriver));
  Driver driver;
  if (!open_monitored(options, &driver)) return 2;

  int rc = 0;
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode;
  if (options.once) {
    std::printf("joymon: %s\n", driver.path.c_str());
    if (print_snapshot(driver, take_snapshot(driver))) {
      std::printf("\n");
      print_list(driver.path);
    }
  } else if (GetConsoleMode(out, &mode)) {
    rc = run_console(driver, out, GetStdHandle(STD_INPUT_HANDLE), options.count);
  } else {
    // The standard output carries one snapshot per line, nothing else.
    std::fprintf(stderr, "joymon: %s\n", driver.path.c_str());
    rc = run_lines(driver, options.count);
  }
  tools::close_channel_driver(&driver);
  return rc;
}
