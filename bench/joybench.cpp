// joybench: what the driver's calls cost, each as the ratio of two things
// measured in the same run. For every case the two loops run in turn, A then
// B and B then A on alternate repetitions, each for a calibrated number of
// iterations; the table shows the median of the per-repetition ratios, so a
// slow moment of a shared machine falls on one repetition and not on one
// side. The C runtime is the system's msvcrt.dll, and the conversions are
// the driver's own sources linked in.
//
// A run has one joystick. The stand-in run (the default) goes beside the
// instant double (winmm.dll, loaded in place of the platform's with
// WINEDLLOVERRIDES=winmm=n): its near-free queries show the driver's own
// cost in nanoseconds, and it measures everything else too. The platform
// run (--platform) goes against the platform's own winmm, which the driver
// and the host's direct call then share: it measures only the reads, against
// the same query called as a host calls it, with their target.
//
// With --baseline a second driver is measured in the same run: every case
// that calls a driver runs its four loops (A and B of each driver) in turn,
// the order reversed on alternate repetitions, and the table shows the two
// ratios side by side with their quotient and the spread of each.
//
//   joybench [--dll PATH] [--baseline PATH] [--platform] [--repetitions N]
//            [--sample-ms MS] [--only TITLE-WORD] [--results FILE] [--smoke]
//
// --results writes every figure of the run, tab-separated, for the scripts
// that make the tables and the plot of the documentation.
//
// --smoke runs every case of its run for a few iterations and one
// repetition: it shows that the program, the driver and the joystick work
// together and, beside the double, checks that each read makes one query
// and that no per-call allocation happens; it times nothing that it judges.
// The exit code is 0 unless such a check fails.
#include <windows.h>
#include <mmsystem.h>
#include <cpuid.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "exports/export_types.h"
#include "exports/numtext.h"
#include "instant_winmm.h"
#include "value_sets.h"

namespace {

using bench::bits_of;
using bench::kSetSize;
using bench::ValueSet;
using bench::ValueSets;
using joydrv::ExportInfo;
using joydrv::export_fn_t;
using joydrv::kExports;
using joydrv::ParamType;
using joydrv::Result;

// ---------------------------------------------------------------------------
// Settings and the loaded modules.

struct Options {
  const char* dll = "joydrv32.dll";
  const char* baseline = nullptr;  // a second driver, measured beside the first
  int repetitions = 11;
  double sample_ms = 4.0;
  bool smoke = false;
  const char* only = nullptr;  // runs only the tables whose title holds this
  bool platform = false;       // the platform run: Wine's own winmm, the reads only
  const char* results = nullptr;  // the tab-separated results file
};
Options g_options;

constexpr int32_t kAxisChannel = 2;    // Z
constexpr int32_t kButtonChannel = 3;  // button 3

// A driver under test and its name in the report.
struct Driver {
  const char* label;
  const char* path;
  HMODULE module;
};

Driver g_drivers[2];
int g_driver_count = 1;
HMODULE g_joystick;
HMODULE g_floor;
HMODULE g_runtime;
FILE* g_results;
InstantJoySetFn g_joy_set;
InstantJoyCountsFn g_joy_counts;

// Keeps every loop's results alive so that no call is optimised away. A
// real result is stored on its own at every call: summing it would make
// each iteration wait for the previous one's sum, which the 32-bit build
// keeps in memory across the call, a chain that hides what the call costs.
volatile uint32_t g_sink;
volatile double g_real_sink;

// Returns the function of that name in the module, or exits.
void* need(HMODULE module, const char* module_name, const char* name) {
  FARPROC p = GetProcAddress(module, name);
  if (p == nullptr) {
    std::fprintf(stderr, "joybench: %s has no export %s\n", module_name, name);
    std::exit(2);
  }
  return reinterpret_cast<void*>(p);
}

// Returns the module loaded from the path, or exits.
HMODULE need_module(const char* path) {
  HMODULE module = LoadLibraryA(path);
  if (module == nullptr) {
    std::fprintf(stderr, "joybench: cannot load %s (error %lu)\n", path, GetLastError());
    std::exit(2);
  }
  return module;
}

// Loads the drivers, finds the joystick double they imported and the C runtime.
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

// Returns the export of that name in the driver, or exits.
void* need_export(const Driver& d, const char* name) { return need(d.module, d.path, name); }

// Returns the index of the export of that name in the table.
constexpr int row(const char* name) { return joydrv::row_index(name); }

// ---------------------------------------------------------------------------
// The loops: each makes its calls n times, through fn where it calls a
// function of a module, and returns something of every result, so that the
// work cannot be left out.

using Loop = uint32_t (*)(void* fn, long n);

ValueSets g_sets;
const ValueSet* g_set;  // the set the conversion loops walk

using SnprintfFn = int(__cdecl*)(char*, size_t, const char*, ...);
using StrtodFn = double(__cdecl*)(const char*, char**);

// Prepares an extended record as the driver does: all zero but its size and
// flags, field by field (a plain = {} becomes a string store that costs more
// than the thirteen stores, and would make the host look slower than it need be).
inline void clear_record(JOYINFOEX& info) {
  info.dwSize = sizeof info;
  info.dwFlags = JOY_RETURNALL;
  info.dwXpos = info.dwYpos = info.dwZpos = info.dwRpos = info.dwUpos = info.dwVpos = 0;
  info.dwButtons = info.dwButtonNumber = info.dwPOV = 0;
  info.dwReserved1 = info.dwReserved2 = 0;
}

// Prepares a basic record: all zero (four fields, no string store).
inline void clear_record(JOYINFO& info) { info = {}; }

// What a host takes of the record, in the form of the driver's read: the
// axis rounded down to 1/256 (ea), the axis / 256 as a double (ead: the
// instant double's fields lie below 2^31, so the host's fastest, signed
// conversion is exact for them), the button's bit (eb) and the bit as a
// double (the all-double forms of eb).
inline uint32_t field_shifted(const JOYINFOEX& info) { return info.dwZpos >> 8; }
inline double field_scaled(const JOYINFOEX& info) {
  return static_cast<int32_t>(info.dwZpos) / 256.0;
}
inline uint32_t button_bit(const JOYINFO& info) { return (info.wButtons >> kButtonChannel) & 1u; }
inline double button_double(const JOYINFO& info) { return static_cast<int>(button_bit(info)); }

// The direct host call: a prepared record, one query (fn) of its kind and
// what the host takes of it.
template <class Record, class Sum, Sum (*take)(const Record&)>
uint32_t direct_call(void* fn, long n) {
  const auto query = reinterpret_cast<MMRESULT(WINAPI*)(UINT, Record*)>(fn);
  uint32_t sum = 0;
  for (long i = 0; i < n; ++i) {
    Record info;
    clear_record(info);
    query(0, &info);
    if constexpr (sizeof(Sum) == sizeof(double))
      g_real_sink = take(info);
    else
      sum += take(info);
  }
  return sum;
}

constexpr const char* kChannelTexts[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// Returns the channel that the benchmark of the export at index I reads (an
// axis or a button, by its core operation), as its one parameter takes it.
template <int I>
constexpr auto channel_argument() {
  constexpr ExportInfo e = kExports[I];
  constexpr int32_t channel = joydrv::core_op(e.core_op).channels == joydrv::ChannelKind::Button
                                  ? kButtonChannel
                                  : kAxisChannel;
  constexpr ParamType type = joydrv::type_of(joydrv::layout_of(e.args).params[0]);
  if constexpr (type == ParamType::Int32) {
    return channel;
  } else if constexpr (type == ParamType::Double) {
    return static_cast<double>(channel);
  } else {
    static_assert(joydrv::layout_of(e.args).params[0] == joydrv::Param::ChannelText,
                  "a read form takes its channel as a number or a text");
    return kChannelTexts[channel];
  }
}

// Calls the export at index I of the table n times, through the pointer
// type of its row, and sums its results.
template <int I>
uint32_t form_loop(void* fn, long n) {
  static_assert(I >= 0, "no export of that name");
  constexpr ExportInfo e = kExports[I];
  static_assert(joydrv::layout_of(e.args).count == 1, "a read form takes one channel");
  const auto f = reinterpret_cast<export_fn_t<I>>(fn);
  const auto channel = channel_argument<I>();
  if constexpr (e.result == Result::Int) {
    uint32_t sum = 0;
    for (long i = 0; i < n; ++i) sum += f(channel);
    return sum;
  } else if constexpr (e.result == Result::Dbl) {
    for (long i = 0; i < n; ++i) g_real_sink = f(channel);
    return 0;
  } else if constexpr (e.result == Result::DblCell) {
    for (long i = 0; i < n; ++i) g_real_sink = *f(channel);
    return 0;
  } else {
    static_assert(e.result == Result::NumText, "a read form returns a number");
    uint32_t sum = 0;
    for (long i = 0; i < n; ++i) sum += static_cast<unsigned char>(f(channel)[3]);
    return sum;
  }
}

// The loop as joybench once wrote it for a real result: every result added
// into one sum. Only the planted-delay rows use it, to show what it hides.
template <int I>
uint32_t summing_loop(void* fn, long n) {
  const auto f = reinterpret_cast<export_fn_t<I>>(fn);
  double sum = 0;
  for (long i = 0; i < n; ++i) sum += f(kAxisChannel);
  return static_cast<uint32_t>(sum);
}

// What stdeadstr does without the per-thread buffer: the channel text read,
// eadouble (fn), and the number text written into the caller's own buffer.
uint32_t text_by_hand(void* fn, long n) {
  const auto f = reinterpret_cast<export_fn_t<row("eadouble")>>(fn);
  uint32_t sum = 0;
  char text[joydrv::kNumberTextSize];
  for (long i = 0; i < n; ++i) {
    const double channel = bench::double_of(joydrv::NOMBREDECHAINE("2"));
    joydrv::CHAINEDENOMBRE(bits_of(f(channel)), text);
    sum += static_cast<unsigned char>(text[3]);
  }
  return sum;
}

// CHAINEDENOMBRE over the current set, into a buffer of the caller.
uint32_t write_number(void*, long n) {
  const uint64_t* bits = g_set->bits.data();
  uint32_t sum = 0;
  char text[joydrv::kNumberTextSize];
  for (long i = 0; i < n; ++i) {
    joydrv::CHAINEDENOMBRE(bits[i & (kSetSize - 1)], text);
    sum += static_cast<unsigned char>(text[3]);
  }
  return sum;
}

// The C runtime's "%.14E" (fn) over the current set.
uint32_t runtime_snprintf(void* fn, long n) {
  const double* values = g_set->values.data();
  const auto print = reinterpret_cast<SnprintfFn>(fn);
  uint32_t sum = 0;
  char text[32];
  for (long i = 0; i < n; ++i) {
    print(text, sizeof text, "%.14E", values[i & (kSetSize - 1)]);
    sum += static_cast<unsigned char>(text[3]);
  }
  return sum;
}

// NOMBREDECHAINE over the current set's texts.
uint32_t read_number(void*, long n) {
  const char* const* texts = g_set->text_ptrs.data();
  uint32_t sum = 0;
  for (long i = 0; i < n; ++i)
    sum += static_cast<uint32_t>(joydrv::NOMBREDECHAINE(texts[i & (kSetSize - 1)]) >> 40);
  return sum;
}

// The C runtime's strtod (fn) over the current set's texts.
uint32_t runtime_strtod(void* fn, long n) {
  const char* const* texts = g_set->text_ptrs.data();
  const auto read = reinterpret_cast<StrtodFn>(fn);
  uint32_t sum = 0;
  for (long i = 0; i < n; ++i)
    sum += static_cast<uint32_t>(bits_of(read(texts[i & (kSetSize - 1)], nullptr)) >> 40);
  return sum;
}

// ---------------------------------------------------------------------------
// The cases: what is measured against what.

// The module whose function a loop is given.
enum class From : uint8_t { Program, Driver, Joystick, Runtime, Floor };

// One side of a comparison: its loop and the function it calls.
struct Side {
  const char* label;
  Loop loop;
  From from;
  const char* symbol;  // the function's name in that module
};

// Returns the side that times the driver's export at index I.
template <int I>
constexpr Side form() {
  return {kExports[I].name, form_loop<I>, From::Driver, kExports[I].name};
}

// Returns the side that times the floor's reader of the export at index I,
// which has the export's name, type and convention.
template <int I>
constexpr Side floor_of() {
  return {kExports[I].name, form_loop<I>, From::Floor, kExports[I].name};
}

// The floor's ead with the planted delay, and the floor's ead, each timed
// by the loop that stores every result and by the one that sums them.
constexpr Side kPlanted = {"ead with the planted delay", form_loop<row("ead")>, From::Floor,
                           "eadplanted"};
constexpr Side kUnplanted = {"ead", form_loop<row("ead")>, From::Floor, "ead"};
constexpr Side kPlantedSummed = {"the same, results summed", summing_loop<row("ead")>,
                                 From::Floor, "eadplanted"};
constexpr Side kUnplantedSummed = {"ead, results summed", summing_loop<row("ead")>, From::Floor,
                                   "ead"};
constexpr Side kBusy = {"the delay alone", form_loop<row("ea")>, From::Floor, "floorbusy"};

constexpr Side kFieldShift = {"joyGetPosEx, field >> 8",
                              direct_call<JOYINFOEX, uint32_t, field_shifted>, From::Joystick,
                              "joyGetPosEx"};
constexpr Side kFieldScaled = {"joyGetPosEx, field / 256.0",
                               direct_call<JOYINFOEX, double, field_scaled>, From::Joystick,
                               "joyGetPosEx"};
constexpr Side kButtonBit = {"joyGetPos, button bit", direct_call<JOYINFO, uint32_t, button_bit>,
                             From::Joystick, "joyGetPos"};
constexpr Side kButtonDouble = {"joyGetPos, button bit as double",
                                direct_call<JOYINFO, double, button_double>, From::Joystick,
                                "joyGetPos"};
constexpr Side kTextByHand = {"text read, eadouble, text written", text_by_hand, From::Driver,
                              "eadouble"};
constexpr Side kWriteNumber = {"CHAINEDENOMBRE", write_number, From::Program, nullptr};
constexpr Side kSnprintf = {"_snprintf %.14E", runtime_snprintf, From::Runtime, "_snprintf"};
constexpr Side kReadNumber = {"NOMBREDECHAINE", read_number, From::Program, nullptr};
constexpr Side kStrtod = {"strtod", runtime_strtod, From::Runtime, "strtod"};

// The run that measures a table: beside the instant double, or against
// the platform's own winmm.
enum class Run : uint8_t { StandIn, Platform };

// A table of the report: its key in the results file, its title, its run.
struct Group {
  const char* key;
  const char* title;
  Run run;
  bool ns_target = false;  // the target bounds A - B in nanoseconds, not A / B
};

constexpr Group kPlatformReads = {
    "platform_reads", "Reads against the platform's joystick query, called as a host calls it",
    Run::Platform};
constexpr Group kPlatformFloor = {
    "platform_floor", "The floor: the minimal reader against the platform's query",
    Run::Platform};
constexpr Group kStandInReads = {
    "standin_reads", "The driver's own cost: reads against the floor, on the near-free stand-in",
    Run::StandIn, true};
constexpr Group kPlantedDelay = {
    "planted", "A planted delay in the floor's ead, as the loops show it", Run::StandIn};
constexpr Group kForwarders = {"forwarders", "Forwarders against their core operation",
                               Run::StandIn};
constexpr Group kThreadStorage = {"thread_storage", "Per-thread storage", Run::StandIn};
constexpr Group kPlatformCell = {
    "platform_cell", "The pointer form against its read, over the platform's query",
    Run::Platform};
constexpr Group kNumberText = {
    "number_text", "Number text: CHAINEDENOMBRE against msvcrt _snprintf(\"%.14E\")",
    Run::StandIn};
constexpr Group kTextToNumber = {
    "text_to_number", "Text to number: NOMBREDECHAINE against msvcrt strtod", Run::StandIn};
constexpr Group kByExponent = {
    "by_exponent", "Number text by decimal exponent (random 15-digit significands)",
    Run::StandIn};

struct Case {
  const Group* group;  // its table
  Side a;
  Side b;
  double target = 0;                       // the largest ratio allowed; 0 for none
  ValueSet ValueSets::*values = nullptr;   // the set the conversion loops walk
  const char* values_label = nullptr;      // shown in place of A's label
};

constexpr Case kCases[] = {
    {&kPlatformReads, form<row("ea")>(), floor_of<row("ea")>(), 1.02},
    {&kPlatformReads, form<row("stdea")>(), floor_of<row("stdea")>(), 1.02},
    {&kPlatformReads, form<row("cea")>(), floor_of<row("cea")>(), 1.02},
    {&kPlatformReads, form<row("ead")>(), floor_of<row("ead")>(), 1.02},
    {&kPlatformReads, form<row("stdead")>(), floor_of<row("stdead")>(), 1.02},
    {&kPlatformReads, form<row("cead")>(), floor_of<row("cead")>(), 1.02},
    {&kPlatformReads, form<row("eadouble")>(), floor_of<row("eadouble")>(), 1.02},
    {&kPlatformReads, form<row("stdeadouble")>(), floor_of<row("stdeadouble")>(), 1.02},
    {&kPlatformReads, form<row("ceadouble")>(), floor_of<row("ceadouble")>(), 1.02},
    {&kPlatformReads, form<row("eb")>(), floor_of<row("eb")>(), 1.02},
    {&kPlatformReads, form<row("stdeb")>(), floor_of<row("stdeb")>(), 1.02},
    {&kPlatformReads, form<row("ceb")>(), floor_of<row("ceb")>(), 1.02},
    {&kPlatformReads, form<row("ebdouble")>(), floor_of<row("ebdouble")>(), 1.02},
    {&kPlatformReads, form<row("stdebdouble")>(), floor_of<row("stdebdouble")>(), 1.02},
    {&kPlatformReads, form<row("cebdouble")>(), floor_of<row("cebdouble")>(), 1.02},

    {&kPlatformFloor, floor_of<row("ea")>(), kFieldShift},
    {&kPlatformFloor, floor_of<row("stdea")>(), kFieldShift},
    {&kPlatformFloor, floor_of<row("cea")>(), kFieldShift},
    {&kPlatformFloor, floor_of<row("ead")>(), kFieldScaled},
    {&kPlatformFloor, floor_of<row("stdead")>(), kFieldScaled},
    {&kPlatformFloor, floor_of<row("cead")>(), kFieldScaled},
    {&kPlatformFloor, floor_of<row("eadouble")>(), kFieldScaled},
    {&kPlatformFloor, floor_of<row("stdeadouble")>(), kFieldScaled},
    {&kPlatformFloor, floor_of<row("ceadouble")>(), kFieldScaled},
    {&kPlatformFloor, floor_of<row("eb")>(), kButtonBit},
    {&kPlatformFloor, floor_of<row("stdeb")>(), kButtonBit},
    {&kPlatformFloor, floor_of<row("ceb")>(), kButtonBit},
    {&kPlatformFloor, floor_of<row("ebdouble")>(), kButtonDouble},
    {&kPlatformFloor, floor_of<row("stdebdouble")>(), kButtonDouble},
    {&kPlatformFloor, floor_of<row("cebdouble")>(), kButtonDouble},

    {&kStandInReads, form<row("ea")>(), floor_of<row("ea")>(), 0.5},
    {&kStandInReads, form<row("stdea")>(), floor_of<row("stdea")>(), 0.5},
    {&kStandInReads, form<row("cea")>(), floor_of<row("cea")>(), 0.5},
    {&kStandInReads, form<row("ead")>(), floor_of<row("ead")>(), 0.5},
    {&kStandInReads, form<row("stdead")>(), floor_of<row("stdead")>(), 0.5},
    {&kStandInReads, form<row("cead")>(), floor_of<row("cead")>(), 0.5},
    {&kStandInReads, form<row("eadouble")>(), floor_of<row("eadouble")>(), 0.5},
    {&kStandInReads, form<row("stdeadouble")>(), floor_of<row("stdeadouble")>(), 0.5},
    {&kStandInReads, form<row("ceadouble")>(), floor_of<row("ceadouble")>(), 0.5},
    {&kStandInReads, form<row("eb")>(), floor_of<row("eb")>(), 0.5},
    {&kStandInReads, form<row("stdeb")>(), floor_of<row("stdeb")>(), 0.5},
    {&kStandInReads, form<row("ceb")>(), floor_of<row("ceb")>(), 0.5},
    {&kStandInReads, form<row("ebdouble")>(), floor_of<row("ebdouble")>(), 0.5},
    {&kStandInReads, form<row("stdebdouble")>(), floor_of<row("stdebdouble")>(), 0.5},
    {&kStandInReads, form<row("cebdouble")>(), floor_of<row("cebdouble")>(), 0.5},

    {&kForwarders, form<row("stdea")>(), form<row("ea")>(), 1.05},
    {&kForwarders, form<row("cea")>(), form<row("ea")>(), 1.05},
    {&kForwarders, form<row("stdead")>(), form<row("ead")>(), 1.05},
    {&kForwarders, form<row("cead")>(), form<row("ead")>(), 1.05},
    {&kForwarders, form<row("stdeb")>(), form<row("eb")>(), 1.05},
    {&kForwarders, form<row("ceb")>(), form<row("eb")>(), 1.05},

    {&kPlatformCell, form<row("pead")>(), form<row("ead")>(), 1.05},
    {&kPlatformCell, form<row("pstdead")>(), form<row("ead")>(), 1.05},

    {&kThreadStorage, form<row("pead")>(), form<row("ead")>()},
    {&kThreadStorage, form<row("stdeadstr")>(), kTextByHand, 0, nullptr, "stdeadstr(\"2\")"},

    {&kNumberText, kWriteNumber, kSnprintf, 0.5, &ValueSets::axis, "axis readings k/256"},
    {&kNumberText, kWriteNumber, kSnprintf, 0.5, &ValueSets::replies, "replies and 0/1 results"},
    {&kNumberText, kWriteNumber, kSnprintf, sizeof(void*) == 8 ? 0.45 : 0.6, &ValueSets::random,
     "random doubles"},

    {&kTextToNumber, kReadNumber, kStrtod, 0.5, &ValueSets::axis_texts, "texts of axis readings"},
    {&kTextToNumber, kReadNumber, kStrtod, 0.5, &ValueSets::random_texts,
     "texts of random doubles"},
    {&kTextToNumber, kReadNumber, kStrtod, 0.5, &ValueSets::short_texts,
     "short decimals (\"12\", \"3.5\")"},
};

// Returns the function a side's loop is given, from the driver where it
// calls the driver.
void* function_of(const Side& s, const Driver& d) {
  switch (s.from) {
    case From::Program: break;
    case From::Driver: return need_export(d, s.symbol);
    case From::Joystick: return need(g_joystick, "winmm.dll", s.symbol);
    case From::Runtime: return need(g_runtime, "msvcrt.dll", s.symbol);
    case From::Floor: return need(g_floor, "joyfloor.dll", s.symbol);
  }
  return nullptr;
}

// Tells whether a case calls a driver, and so runs for each driver.
bool calls_driver(const Case& k) { return k.a.from == From::Driver || k.b.from == From::Driver; }

// Tells whether the table runs: it belongs to this run and, with --only,
// its title holds the word.
bool selected(const Group& g) {
  return (g.run == Run::Platform) == g_options.platform &&
         (g_options.only == nullptr || std::strstr(g.title, g_options.only) != nullptr);
}

// ---------------------------------------------------------------------------
// Timing: the calibrated, alternating comparison of two loops, or of two
// pairs of loops where a baseline driver is measured too.

double g_ticks_per_second;

// One loop as it is timed: its function and its calibrated iteration count.
struct Sample {
  Loop loop;
  void* fn;
  long n;
};

// Returns the seconds one run of the loop takes for n iterations.
double time_loop(Loop loop, void* fn, long n) {
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  g_sink = g_sink + loop(fn, n);
  QueryPerformanceCounter(&end);
  return static_cast<double>(end.QuadPart - start.QuadPart) / g_ticks_per_second;
}

// Returns an iteration count for which one run takes about a sample's time.
long calibrate(Loop loop, void* fn) {
  if (g_options.smoke) return 64;
  const double target = g_options.sample_ms / 1000.0;
  long n = 16;
  for (;;) {
    const double t = time_loop(loop, fn, n);
    if (t >= target || n > (1L << 28)) {
      return t > 0 ? std::max(1L, static_cast<long>(n * target / t)) : n;
    }
    n *= t < target / 16 ? 16 : 2;
  }
}

// The median of per-repetition values and their quartiles.
struct Spread {
  double median;
  double low;   // first quartile
  double high;  // third quartile
};

// Returns the median and the quartiles of the values.
Spread spread_of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const auto at = [&v](double q) {
    const double i = q * static_cast<double>(v.size() - 1);
    const size_t k = static_cast<size_t>(i);
    return k + 1 < v.size() ? v[k] + (v[k + 1] - v[k]) * (i - static_cast<double>(k)) : v[k];
  };
  return {at(0.5), at(0.25), at(0.75)};
}

// Returns half the interquartile range as a fraction of the median.
double relative_spread(const Spread& s) {
  return s.median > 0 ? (s.high - s.low) / 2 / s.median : 0;
}

struct Comparison {
  double a_ns;   // median nanoseconds per call of A
  double b_ns;   // median nanoseconds per call of B
  Spread ratio;  // of the per-repetition ratios A / B
};

struct Measurement {
  int drivers;            // 2 where the case calls a driver and a baseline is given
  Comparison by_driver[2];
  Spread quotient;        // of the per-repetition quotients of the two ratios
};

// Measures A against B, for each driver where the case calls one: in every
// repetition each loop runs once, in turn, the order reversed on alternate
// repetitions, so that each pair's two sides stay next to each other.
Measurement measure(const Case& k) {
  Measurement m = {};
  m.drivers = calls_driver(k) ? g_driver_count : 1;
  const int count = 2 * m.drivers;
  Sample samples[4];
  for (int d = 0; d < m.drivers; ++d) {
    samples[2 * d] = {k.a.loop, function_of(k.a, g_drivers[d]), 0};
    samples[2 * d + 1] = {k.b.loop, function_of(k.b, g_drivers[d]), 0};
  }
  for (int i = 0; i < count; ++i) samples[i].n = calibrate(samples[i].loop, samples[i].fn);

  const int repetitions = g_options.smoke ? 1 : g_options.repetitions;
  std::vector<double> ns[4];
  for (int r = 0; r < repetitions; ++r) {
    for (int j = 0; j < count; ++j) {
      const Sample& s = samples[r % 2 == 0 ? j : count - 1 - j];
      ns[&s - samples].push_back(time_loop(s.loop, s.fn, s.n) / static_cast<double>(s.n) * 1e9);
    }
  }
  std::vector<double> ratios[2];
  for (int d = 0; d < m.drivers; ++d) {
    for (int r = 0; r < repetitions; ++r) ratios[d].push_back(ns[2 * d][r] / ns[2 * d + 1][r]);
    m.by_driver[d] = {spread_of(ns[2 * d]).median, spread_of(ns[2 * d + 1]).median,
                      spread_of(ratios[d])};
  }
  if (m.drivers == 2) {
    std::vector<double> quotients;
    for (int r = 0; r < repetitions; ++r) quotients.push_back(ratios[0][r] / ratios[1][r]);
    m.quotient = spread_of(quotients);
  }
  return m;
}

// ---------------------------------------------------------------------------
// Checks: what is not about time; a failed one fails the run.

int g_failed_checks = 0;

// Reports a check on a driver, with the figure it judged, and keeps it in
// the results under its key (for the first driver).
void check(const Driver& d, const char* key, long value, bool ok, const char* what) {
  std::printf("check: %-64s %-6s %s\n", what, ok ? "ok" : "FAILED", d.label);
  if (!ok) ++g_failed_checks;
  if (g_results && &d == &g_drivers[0])
    std::fprintf(g_results, "check\t%s\t%s\t%ld\n", key, ok ? "ok" : "FAILED", value);
}

// Returns the queries that 1000 runs of a side's loop make.
InstantJoyCounts queries_of(const Side& s, const Driver& d) {
  void* fn = function_of(s, d);
  InstantJoyCounts before, after;
  g_joy_counts(&before);
  g_sink = g_sink + s.loop(fn, 1000);
  g_joy_counts(&after);
  return {after.extended - before.extended, after.basic - before.basic};
}

// Counts the allocated blocks in every heap of the process.
long count_heap_blocks() {
  HANDLE heaps[64];
  const DWORD count = GetProcessHeaps(64, heaps);
  long blocks = 0;
  for (DWORD h = 0; h < count && h < 64; ++h) {
    if (!HeapLock(heaps[h])) continue;
    PROCESS_HEAP_ENTRY entry = {};
    while (HeapWalk(heaps[h], &entry))
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) ++blocks;
    HeapUnlock(heaps[h]);
  }
  return blocks;
}

// The heap blocks that a thread's first per-thread-form call and its next
// calls add (one block at first, none after), with the driver's two forms.
struct AllocationRun {
  void* pead;
  void* stdeadstr;
  long first_call;
  long later_calls;
};

// Counts, in a new thread, the blocks that its first and its later calls add.
DWORD WINAPI count_thread_allocations(void* param) {
  AllocationRun* run = static_cast<AllocationRun*>(param);
  const long before = count_heap_blocks();
  g_sink = g_sink + form_loop<row("pead")>(run->pead, 1);
  const long after_first = count_heap_blocks();
  g_sink = g_sink + form_loop<row("pead")>(run->pead, 10000) +
           form_loop<row("stdeadstr")>(run->stdeadstr, 10000);
  const long after_later = count_heap_blocks();
  run->first_call = after_first - before;
  run->later_calls = after_later - after_first;
  return 0;
}

// Returns the size of a file in bytes, or -1.
long file_size(const char* path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return -1;
  return static_cast<long>(data.nFileSizeLow);
}

// Runs the checks on a driver: its texts, its queries, its allocations and its size.
void check_driver(const Driver& d) {
  // 1. The linked conversion is the driver's: its texts of the axis readings
  // match what stdeadstr returns for the same fields.
  const auto text_form =
      reinterpret_cast<export_fn_t<row("stdeadstr")>>(need_export(d, "stdeadstr"));
  bool same_texts = true;
  InstantJoyReading reading = {{0x8000, 0x4000, 0, 0x0100, 0xFFFF, 0x0001, 0x4650}, 0x0208};
  for (uint32_t field = 0; field < 0x10000; field += 97) {
    reading.axes[kAxisChannel] = field;
    g_joy_set(&reading);
    same_texts = same_texts && std::strcmp(text_form("2"), bench::number_text(field / 256.0).c_str()) == 0;
  }
  reading.axes[kAxisChannel] = 0x7FFF;
  g_joy_set(&reading);
  check(d, "same_texts", 676, same_texts, "the linked conversion writes the driver's texts");

  // 2. Each read form makes the queries of its direct call: one of its kind.
  bool one_query = true;
  long forms = 0;
  for (const Case& k : kCases) {
    if (k.group != &kStandInReads) continue;
    const InstantJoyCounts a = queries_of(k.a, d), b = queries_of(k.b, d);
    one_query = one_query && a.extended == b.extended && a.basic == b.basic &&
                b.extended * b.basic == 0 && b.extended + b.basic == 1000;
    ++forms;
  }
  check(d, "one_query", forms, one_query, "every read form makes exactly one query of its kind");

  // 3. The walk sees every heap of the process, so a block that another
  // thread of the runtime takes meanwhile would count too: of three fresh
  // threads the smallest count is kept.
  AllocationRun best = {nullptr, nullptr, -1, -1};
  for (int attempt = 0; attempt < 3; ++attempt) {
    AllocationRun run = {need_export(d, "pead"), need_export(d, "stdeadstr"), -1, -1};
    HANDLE thread = CreateThread(nullptr, 0, count_thread_allocations, &run, 0, nullptr);
    if (thread == nullptr) continue;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    if (best.later_calls < 0 || run.later_calls < best.later_calls) best = run;
  }
  std::printf("heap blocks: %ld for a thread's first pointer-form call, %ld for its next "
              "20000 pointer- and text-form calls\n",
              best.first_call, best.later_calls);
  if (g_results && &d == &g_drivers[0])
    std::fprintf(g_results, "figure\tfirst_call_blocks\t%ld\n", best.first_call);
  check(d, "later_call_blocks", best.later_calls, best.later_calls == 0,
        "no allocation per call after a thread's first");

  // 4. The size of the file.
  const long bytes = file_size(d.path);
  std::printf("driver: %s, %ld bytes\n", d.path, bytes);
  check(d, "dll_bytes", bytes, bytes > 0 && bytes < 100 * 1024, "the driver is under 100 KiB");
}

// ---------------------------------------------------------------------------
// The report.

// Returns the processor's brand string.
std::string processor_name() {
  unsigned int regs[12] = {};
  if (__get_cpuid_max(0x80000000u, nullptr) < 0x80000004u) return "unknown";
  for (unsigned int i = 0; i < 3; ++i)
    __get_cpuid(0x80000002u + i, &regs[4 * i], &regs[4 * i + 1], &regs[4 * i + 2],
                &regs[4 * i + 3]);
  std::string name(reinterpret_cast<const char*>(regs), 48);
  name.erase(name.find_last_not_of(std::string(" \0", 2)) + 1);
  name.erase(0, name.find_first_not_of(' '));
  return name;
}

// Returns the Wine version, or "Windows" where the program runs natively.
std::string system_name() {
  using VersionFn = const char*(__cdecl*)();
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  const auto version =
      ntdll ? reinterpret_cast<VersionFn>(
                      reinterpret_cast<void*>(GetProcAddress(ntdll, "wine_get_version"))) : nullptr;
  return version ? std::string("Wine ") + version() : "Windows";
}

// Returns the file name of a path.
const char* file_name(const char* path) {
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') name = p + 1;
  return name;
}

// Returns the date of the run, as 2026-12-22 (UTC).
std::string today() {
  SYSTEMTIME t;
  GetSystemTime(&t);
  char text[16];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u", t.wYear, t.wMonth, t.wDay);
  return text;
}

// Prints a group's title and its column heads.
void print_heads(const Group& group) {
  std::printf("\n%s\n", group.title);
  if (g_driver_count == 1)
    std::printf("  %-28s %-36s %9s %9s %7s %7s\n", "A", "B", "A ns", "B ns", "A/B", "target");
  else
    std::printf("  %-28s %-36s %7s %6s %8s %6s %8s %6s\n", "A", "B", "A/B", "+-%", "base A/B",
                "+-%", "new/base", "+-%");
}

// Tells how the two drivers' ratios compare: within the spread of their
// quotient, or beyond it one way.
const char* verdict(const Spread& q) {
  const double spread = relative_spread(q);
  if (q.median > 1 + spread) return "worse";
  if (q.median < 1 - spread) return "better";
  return "within";
}

int g_worse = 0;  // cases whose new ratio is worse than the baseline's beyond the spread

// Prints one measured case as a row of its group's table.
// Returns a side's label, the floor's named as such.
std::string label_of(const Side& s) {
  return (s.from == From::Floor ? std::string("floor ") : std::string()) + s.label;
}

// Returns what A adds to B in nanoseconds, from the median ratio, which
// pairs the two sides repetition by repetition, and B's median.
double added_ns(const Comparison& c) { return (c.ratio.median - 1) * c.b_ns; }

// Tells whether a case met its target.
bool met(const Case& k, const Comparison& c) {
  return k.group->ns_target ? added_ns(c) <= k.target : c.ratio.median <= k.target;
}

void print_row(const Case& k, const Measurement& m) {
  const std::string a_label = k.values_label ? k.values_label : label_of(k.a);
  const std::string b_label = label_of(k.b);
  const char* label = a_label.c_str();
  const Comparison& c = m.by_driver[0];
  if (g_results)
    std::fprintf(g_results, "case\t%s\t%s\t%s\t%.3f\t%.3f\t%.4f\t%.4f\t%.4f\t%.2f\n", k.group->key,
                 label, b_label.c_str(), c.a_ns, c.b_ns, c.ratio.median, c.ratio.low, c.ratio.high,
                 k.target);
  if (g_driver_count == 1) {
    char target[16] = "";
    if (k.target > 0)
      std::snprintf(target, sizeof target, "%s%.2f%s", met(k, c) ? "<=" : "MISS ", k.target,
                    k.group->ns_target ? "ns" : "");
    std::printf("  %-28s %-36s %9.2f %9.2f %7.3f %7s\n", label, b_label.c_str(), c.a_ns,
                c.b_ns, c.ratio.median, target);
    return;
  }
  std::printf("  %-28s %-36s %7.3f %6.1f", label, b_label.c_str(), c.ratio.median,
              100 * relative_spread(c.ratio));
  if (m.drivers == 2) {
    const Comparison& base = m.by_driver[1];
    const char* v = g_options.smoke ? "" : verdict(m.quotient);
    g_worse += std::strcmp(v, "worse") == 0;
    std::printf(" %8.3f %6.1f %8.3f %6.1f  %s", base.ratio.median, 100 * relative_spread(base.ratio),
                m.quotient.median, 100 * relative_spread(m.quotient), v);
  }
  std::printf("\n");
}

// Reads the command line into g_options; false on a word it does not know.
bool parse_options(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--smoke") {
      g_options.smoke = true;
    } else if (arg == "--dll" && has_value) {
      g_options.dll = argv[++i];
    } else if (arg == "--baseline" && has_value) {
      g_options.baseline = argv[++i];
    } else if (arg == "--platform") {
      g_options.platform = true;
    } else if (arg == "--results" && has_value) {
      g_options.results = argv[++i];
    } else if (arg == "--only" && has_value) {
      g_options.only = argv[++i];
    } else if (arg == "--repetitions" && has_value) {
      g_options.repetitions = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--sample-ms" && has_value) {
      g_options.sample_ms = std::max(0.01, std::atof(argv[++i]));
    } else {
      std::fprintf(stderr,
                   "usage: joybench [--dll PATH] [--baseline PATH] [--platform] "
                   "[--repetitions N] [--sample-ms MS] [--only TITLE-WORD] [--results FILE] "
                   "[--smoke]\n");
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!parse_options(argc, argv)) return 2;
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  g_ticks_per_second = static_cast<double>(frequency.QuadPart);
  load_modules();
  g_sets = bench::make_value_sets();
  // The platform's first query sets up its joystick layer, which takes far
  // longer than any later one: it is made here, before any timing.
  if (g_options.platform)
    g_sink = g_sink + kFieldShift.loop(function_of(kFieldShift, g_drivers[0]), 1);
  // One core for the whole run: a move to another core between the two
  // sides of a ratio would weigh on one side only.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
  SetThreadAffinityMask(GetCurrentThread(), DWORD_PTR{1} << (GetCurrentProcessorNumber() % 32));

  if (g_options.results && (g_results = std::fopen(g_options.results, "wb")) == nullptr) {
    std::fprintf(stderr, "joybench: cannot write %s\n", g_options.results);
    return 2;
  }
  const char* run = g_options.platform ? "platform" : "stand-in";
  std::printf("joybench: %s, %s; %s run, %d repetitions of about %.1f ms per side%s\n",
              processor_name().c_str(), system_name().c_str(), run,
              g_options.smoke ? 1 : g_options.repetitions, g_options.sample_ms,
              g_options.smoke ? " (smoke run: nothing here is a measurement)" : "");
  if (g_results)
    std::fprintf(g_results,
                 "# joybench results, tab-separated: run KIND PROCESSOR SYSTEM REPETITIONS "
                 "SAMPLE-MS DRIVER BITS DATE; check KEY ok|FAILED VALUE; figure KEY VALUE; case "
                 "TABLE A B A-ns B-ns A/B first-quartile third-quartile target; exponent E "
                 "A-ns B-ns A/B first-quartile third-quartile\n"
                 "run\t%s\t%s\t%s\t%d\t%.1f\t%s\t%d\t%s\n",
                 run, processor_name().c_str(), system_name().c_str(),
                 g_options.smoke ? 1 : g_options.repetitions, g_options.sample_ms,
                 file_name(g_drivers[0].path), static_cast<int>(8 * sizeof(void*)),
                 today().c_str());
  if (g_driver_count == 2)
    std::printf("new: %s; baseline: %s. +-%% is half the interquartile range of the "
                "per-repetition values, as a share of their median\n",
                g_drivers[0].path, g_drivers[1].path);
  // The checks need the double's counters and readings: the stand-in run
  // makes them.
  if (!g_options.platform)
    for (int d = 0; d < g_driver_count; ++d) check_driver(g_drivers[d]);

  const Group* group = nullptr;
  int missed = 0;
  for (const Case& k : kCases) {
    if (!selected(*k.group)) continue;
    if (group != k.group) print_heads(*(group = k.group));
    g_set = k.values ? &(g_sets.*k.values) : nullptr;
    const Measurement m = measure(k);
    print_row(k, m);
    missed += k.target > 0 && !met(k, m.by_driver[0]);
  }

  // A delay planted in the floor's ead, of busy work sized to about 2 ns by
  // timing it alone, must show in full in the loop that stores each result;
  // the loop that sums them is shown beside it.
  if (selected(kPlantedDelay)) {
    const auto plant = reinterpret_cast<void(__cdecl*)(int32_t)>(need(g_floor, "joyfloor.dll", "floorplant"));
    const Case alone = {&kPlantedDelay, kBusy, kBusy};
    plant(0);
    const double none_ns = measure(alone).by_driver[0].a_ns;
    plant(256);
    const double step_ns = (measure(alone).by_driver[0].a_ns - none_ns) / 256;
    const int32_t steps = step_ns > 0 ? std::max(1, static_cast<int32_t>(2.0 / step_ns + 0.5)) : 1;
    plant(steps);
    const double planted_ns = steps * step_ns;
    std::printf("\n%s: %d rounds of busy work, %.2f ns timed alone\n", kPlantedDelay.title, steps,
                planted_ns);
    print_heads(kPlantedDelay);
    const Case stored = {&kPlantedDelay, kPlanted, kUnplanted};
    const Case summed = {&kPlantedDelay, kPlantedSummed, kUnplantedSummed};
    const Measurement m = measure(stored);
    print_row(stored, m);
    print_row(summed, measure(summed));
    plant(0);
    const double shown_ns = added_ns(m.by_driver[0]);
    if (g_results) std::fprintf(g_results, "figure\tplanted_ns\t%.3f\n", planted_ns);
    // In the read the busy work waits for the field and the result for it:
    // the read may show its latency beyond its cost alone, and the next
    // call may overlap part of it. A figure, not a check: it is for reading.
    std::printf("planted: %.2f ns of busy work timed alone, %.2f ns shown by the read loop\n",
                planted_ns, shown_ns);
    if (g_results) std::fprintf(g_results, "figure\tplanted_shown_ns\t%.3f\n", shown_ns);
  }

  // The number text's work grows with the decimal exponent: the integer
  // part takes one division by ten per digit, a value below one one
  // multiplication by ten per leading zero.
  if (selected(kByExponent)) {
    std::printf("\n%s\n  %9s %16s %14s %7s\n", kByExponent.title, "exponent",
                "CHAINEDENOMBRE ns", "_snprintf ns", "A/B");
    for (int e : bench::kExponents) {
      const ValueSet set = bench::exponent_set(e);
      g_set = &set;
      const Comparison c = measure({&kByExponent, kWriteNumber, kSnprintf}).by_driver[0];
      std::printf("  %9d %16.1f %14.1f %7.3f\n", e, c.a_ns, c.b_ns, c.ratio.median);
      if (g_results)
        std::fprintf(g_results, "exponent\t%d\t%.3f\t%.3f\t%.4f\t%.4f\t%.4f\n", e, c.a_ns,
                     c.b_ns, c.ratio.median, c.ratio.low, c.ratio.high);
    }
  }

  if (!g_options.smoke) {
    std::printf("\ntargets: %d of the rows above missed theirs\n", missed);
    if (g_driver_count == 2)
      std::printf("against the baseline: %d row(s) worse beyond the spread\n", g_worse);
  }
  if (g_failed_checks) std::printf("joybench: %d check(s) FAILED\n", g_failed_checks);
  if (g_results) std::fclose(g_results);
  return g_failed_checks ? 1 : 0;
}
