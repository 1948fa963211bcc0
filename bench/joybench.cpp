// joybench: what the driver's calls cost, each as the ratio of two things
// measured in the same run. For every case the two loops run in turn, A then
// B and B then A on alternate repetitions, each for a calibrated number of
// iterations; the table shows the median of the per-repetition ratios, so a
// slow moment of a shared machine falls on one repetition and not on one
// side. The joystick is the instant double beside the program (winmm.dll),
// the C runtime is the system's msvcrt.dll, and the conversions are the
// driver's own sources linked in.
//
//   joybench [--dll PATH] [--json PATH] [--repetitions N] [--sample-ms MS]
//            [--only TITLE-WORD] [--smoke]
//
// --smoke runs every case for a few iterations and one repetition: it checks
// that the program, the driver and the double work together, and that each
// read makes one query and that no per-call allocation happens; it times
// nothing that it judges. The exit code is 0 unless such a check fails.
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

#include "exports/numtext.h"
#include "instant_winmm.h"
#include "joydrv32.h"
#include "value_sets.h"

namespace {

// ---------------------------------------------------------------------------
// Settings, the loaded modules and the functions under test.

struct Options {
  const char* dll = "joydrv32.dll";
  const char* json = nullptr;
  int repetitions = 11;
  double sample_ms = 4.0;
  bool smoke = false;
  const char* only = nullptr;  // runs only the tables whose title holds this
};
Options g_options;

constexpr int32_t kAxisChannel = 2;    // Z
constexpr int32_t kButtonChannel = 3;  // button 3

using JoyGetPosExFn = MMRESULT(WINAPI*)(UINT, LPJOYINFOEX);
using JoyGetPosFn = MMRESULT(WINAPI*)(UINT, LPJOYINFO);
using SnprintfFn = int(__cdecl*)(char*, size_t, const char*, ...);
using StrtodFn = double(__cdecl*)(const char*, char**);

// The driver's exports, typed by their declarations in the public header.
struct Driver {
  decltype(&::ea) ea;
  decltype(&::stdea) stdea;
  decltype(&::cea) cea;
  decltype(&::ead) ead;
  decltype(&::stdead) stdead;
  decltype(&::cead) cead;
  decltype(&::eb) eb;
  decltype(&::stdeb) stdeb;
  decltype(&::ceb) ceb;
  decltype(&::eadouble) eadouble;
  decltype(&::stdeadouble) stdeadouble;
  decltype(&::ceadouble) ceadouble;
  decltype(&::ebdouble) ebdouble;
  decltype(&::stdebdouble) stdebdouble;
  decltype(&::cebdouble) cebdouble;
  decltype(&::pead) pead;
  decltype(&::stdeadstr) stdeadstr;
};

Driver g_drv;
JoyGetPosExFn g_joy_get_pos_ex;
JoyGetPosFn g_joy_get_pos;
InstantJoySetFn g_joy_set;
InstantJoyCountsFn g_joy_counts;
SnprintfFn g_snprintf;
StrtodFn g_strtod;

// Keeps every loop's results alive so that no call is optimised away.
volatile uint32_t g_sink;

// Returns the export of that name as the given pointer type, or exits.
template <typename F>
F need(HMODULE module, const char* module_name, const char* name) {
  FARPROC p = GetProcAddress(module, name);
  if (p == nullptr) {
    std::fprintf(stderr, "joybench: %s has no export %s\n", module_name, name);
    std::exit(2);
  }
  return reinterpret_cast<F>(reinterpret_cast<void*>(p));
}

// Loads the driver, finds the joystick double it imported and the C runtime.
void load_modules() {
  HMODULE driver = LoadLibraryA(g_options.dll);
  if (driver == nullptr) {
    std::fprintf(stderr, "joybench: cannot load %s (error %lu)\n", g_options.dll,
                 GetLastError());
    std::exit(2);
  }
  HMODULE joystick = GetModuleHandleA("winmm.dll");
  if (joystick == nullptr || GetProcAddress(joystick, "instantjoy_counts") == nullptr) {
    std::fprintf(stderr,
                 "joybench: the instant joystick double is not loaded: run beside its "
                 "winmm.dll with WINEDLLOVERRIDES=winmm=n\n");
    std::exit(2);
  }
  HMODULE crt = LoadLibraryA("msvcrt.dll");
  if (crt == nullptr) {
    std::fprintf(stderr, "joybench: cannot load msvcrt.dll\n");
    std::exit(2);
  }
#define JOYBENCH_EXPORT(name) g_drv.name = need<decltype(g_drv.name)>(driver, g_options.dll, #name)
  JOYBENCH_EXPORT(ea);
  JOYBENCH_EXPORT(stdea);
  JOYBENCH_EXPORT(cea);
  JOYBENCH_EXPORT(ead);
  JOYBENCH_EXPORT(stdead);
  JOYBENCH_EXPORT(cead);
  JOYBENCH_EXPORT(eb);
  JOYBENCH_EXPORT(stdeb);
  JOYBENCH_EXPORT(ceb);
  JOYBENCH_EXPORT(eadouble);
  JOYBENCH_EXPORT(stdeadouble);
  JOYBENCH_EXPORT(ceadouble);
  JOYBENCH_EXPORT(ebdouble);
  JOYBENCH_EXPORT(stdebdouble);
  JOYBENCH_EXPORT(cebdouble);
  JOYBENCH_EXPORT(pead);
  JOYBENCH_EXPORT(stdeadstr);
#undef JOYBENCH_EXPORT
  g_joy_get_pos_ex = need<JoyGetPosExFn>(joystick, "winmm.dll", "joyGetPosEx");
  g_joy_get_pos = need<JoyGetPosFn>(joystick, "winmm.dll", "joyGetPos");
  g_joy_set = need<InstantJoySetFn>(joystick, "winmm.dll", "instantjoy_set");
  g_joy_counts = need<InstantJoyCountsFn>(joystick, "winmm.dll", "instantjoy_counts");
  g_snprintf = need<SnprintfFn>(crt, "msvcrt.dll", "_snprintf");
  g_strtod = need<StrtodFn>(crt, "msvcrt.dll", "strtod");
}

// ---------------------------------------------------------------------------
// Value sets, the same as the native benchmark's.

using bench::bits_of;
using bench::double_of;
using bench::kSetSize;
using bench::ValueSet;

bench::ValueSets g_sets;
const ValueSet* g_set;  // the set the conversion loops walk

// ---------------------------------------------------------------------------
// The loops: each makes its calls n times and returns something of every
// result, so that the work cannot be left out.

using Loop = uint32_t (*)(long n);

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

// The direct host call for ea: an all-zero record, one extended query and
// the field rounded down to 1/256.
uint32_t direct_ea(long n) {
  const JoyGetPosExFn query = g_joy_get_pos_ex;
  uint32_t sum = 0;
  for (long i = 0; i < n; ++i) {
    JOYINFOEX info;
    clear_record(info);
    query(0, &info);
    sum += info.dwZpos >> 8;
  }
  return sum;
}

// The direct host call for ead: the same query, the field / 256 as a double.
uint32_t direct_ead(long n) {
  const JoyGetPosExFn query = g_joy_get_pos_ex;
  double sum = 0;
  for (long i = 0; i < n; ++i) {
    JOYINFOEX info;
    clear_record(info);
    query(0, &info);
    // The instant double's fields lie below 2^31: a signed conversion, the
    // host's fastest, is exact for them.
    sum += static_cast<int32_t>(info.dwZpos) / 256.0;
  }
  return static_cast<uint32_t>(sum);
}

// The direct host call for eb: one basic query and the button's bit.
uint32_t direct_eb(long n) {
  const JoyGetPosFn query = g_joy_get_pos;
  uint32_t sum = 0;
  for (long i = 0; i < n; ++i) {
    JOYINFO info = {};
    query(0, &info);
    sum += (info.wButtons >> kButtonChannel) & 1u;
  }
  return sum;
}

// The direct host call for the all-double forms of eb: the button's bit as
// a double, as ebdouble gives it.
uint32_t direct_ebd(long n) {
  const JoyGetPosFn query = g_joy_get_pos;
  double sum = 0;
  for (long i = 0; i < n; ++i) {
    JOYINFO info = {};
    query(0, &info);
    sum += static_cast<int>((info.wButtons >> kButtonChannel) & 1u);
  }
  return static_cast<uint32_t>(sum);
}

#define JOYBENCH_INT_LOOP(name, channel)          \
  uint32_t loop_##name(long n) {                  \
    const auto f = g_drv.name;                    \
    uint32_t sum = 0;                             \
    for (long i = 0; i < n; ++i) sum += f(channel); \
    return sum;                                   \
  }
#define JOYBENCH_REAL_LOOP(name, channel)         \
  uint32_t loop_##name(long n) {                  \
    const auto f = g_drv.name;                    \
    double sum = 0;                               \
    for (long i = 0; i < n; ++i) sum += f(channel); \
    return static_cast<uint32_t>(sum);            \
  }

JOYBENCH_INT_LOOP(ea, kAxisChannel)
JOYBENCH_INT_LOOP(stdea, kAxisChannel)
JOYBENCH_INT_LOOP(cea, kAxisChannel)
JOYBENCH_REAL_LOOP(ead, kAxisChannel)
JOYBENCH_REAL_LOOP(stdead, kAxisChannel)
JOYBENCH_REAL_LOOP(cead, kAxisChannel)
JOYBENCH_INT_LOOP(eb, kButtonChannel)
JOYBENCH_INT_LOOP(stdeb, kButtonChannel)
JOYBENCH_INT_LOOP(ceb, kButtonChannel)
JOYBENCH_REAL_LOOP(eadouble, 2.0)
JOYBENCH_REAL_LOOP(stdeadouble, 2.0)
JOYBENCH_REAL_LOOP(ceadouble, 2.0)
JOYBENCH_REAL_LOOP(ebdouble, 3.0)
JOYBENCH_REAL_LOOP(stdebdouble, 3.0)
JOYBENCH_REAL_LOOP(cebdouble, 3.0)

// pead: the result through the calling thread's result cell.
uint32_t loop_pead(long n) {
  const auto f = g_drv.pead;
  double sum = 0;
  for (long i = 0; i < n; ++i) sum += *f(kAxisChannel);
  return static_cast<uint32_t>(sum);
}

// stdeadstr: text in, text out through the calling thread's text buffer.
uint32_t loop_stdeadstr(long n) {
  const auto f = g_drv.stdeadstr;
  uint32_t sum = 0;
  for (long i = 0; i < n; ++i) sum += static_cast<unsigned char>(f("2")[3]);
  return sum;
}

// What stdeadstr does without the per-thread buffer: the channel text read,
// eadouble, and the number text written into the caller's own buffer.
uint32_t loop_eadouble_text(long n) {
  const auto f = g_drv.eadouble;
  uint32_t sum = 0;
  char text[24];
  for (long i = 0; i < n; ++i) {
    const double channel = double_of(joydrv::NOMBREDECHAINE("2"));
    joydrv::CHAINEDENOMBRE(bits_of(f(channel)), text);
    sum += static_cast<unsigned char>(text[3]);
  }
  return sum;
}

// CHAINEDENOMBRE over the current set, into a buffer of the caller.
uint32_t loop_number_text(long n) {
  const uint64_t* bits = g_set->bits.data();
  uint32_t sum = 0;
  char text[24];
  for (long i = 0; i < n; ++i) {
    joydrv::CHAINEDENOMBRE(bits[i & (kSetSize - 1)], text);
    sum += static_cast<unsigned char>(text[3]);
  }
  return sum;
}

// The C runtime's "%.14E" over the current set.
uint32_t loop_snprintf(long n) {
  const double* values = g_set->values.data();
  const SnprintfFn print = g_snprintf;
  uint32_t sum = 0;
  char text[32];
  for (long i = 0; i < n; ++i) {
    print(text, sizeof text, "%.14E", values[i & (kSetSize - 1)]);
    sum += static_cast<unsigned char>(text[3]);
  }
  return sum;
}

// NOMBREDECHAINE over the current set's texts.
uint32_t loop_read_number(long n) {
  const char* const* texts = g_set->text_ptrs.data();
  uint32_t sum = 0;
  for (long i = 0; i < n; ++i)
    sum += static_cast<uint32_t>(joydrv::NOMBREDECHAINE(texts[i & (kSetSize - 1)]) >> 40);
  return sum;
}

// The C runtime's strtod over the current set's texts.
uint32_t loop_strtod(long n) {
  const char* const* texts = g_set->text_ptrs.data();
  const StrtodFn read = g_strtod;
  uint32_t sum = 0;
  for (long i = 0; i < n; ++i)
    sum += static_cast<uint32_t>(bits_of(read(texts[i & (kSetSize - 1)], nullptr)) >> 40);
  return sum;
}

// ---------------------------------------------------------------------------
// Timing: the calibrated, alternating comparison of two loops.

double g_ticks_per_second;

// Returns the seconds one run of the loop takes for n iterations.
double time_loop(Loop loop, long n) {
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  g_sink = g_sink + loop(n);
  QueryPerformanceCounter(&end);
  return static_cast<double>(end.QuadPart - start.QuadPart) / g_ticks_per_second;
}

// Returns an iteration count for which one run takes about a sample's time.
long calibrate(Loop loop) {
  if (g_options.smoke) return 64;
  const double target = g_options.sample_ms / 1000.0;
  long n = 16;
  for (;;) {
    const double t = time_loop(loop, n);
    if (t >= target || n > (1L << 28)) {
      return t > 0 ? std::max(1L, static_cast<long>(n * target / t)) : n;
    }
    n *= t < target / 16 ? 16 : 2;
  }
}

// Returns the median of the values.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

struct Comparison {
  double a_ns;   // median nanoseconds per call of A
  double b_ns;   // median nanoseconds per call of B
  double ratio;  // median of the per-repetition ratios A / B
};

// Measures A against B, alternating which goes first, and takes medians.
Comparison compare(Loop a, Loop b) {
  const long na = calibrate(a), nb = calibrate(b);
  const int repetitions = g_options.smoke ? 1 : g_options.repetitions;
  std::vector<double> a_ns, b_ns, ratios;
  for (int r = 0; r < repetitions; ++r) {
    double ta, tb;
    if (r % 2 == 0) {
      ta = time_loop(a, na);
      tb = time_loop(b, nb);
    } else {
      tb = time_loop(b, nb);
      ta = time_loop(a, na);
    }
    a_ns.push_back(ta / na * 1e9);
    b_ns.push_back(tb / nb * 1e9);
    ratios.push_back(a_ns.back() / b_ns.back());
  }
  return {median(a_ns), median(b_ns), median(ratios)};
}

// ---------------------------------------------------------------------------
// Rows, checks and the report.

struct Row {
  std::string group;
  std::string name;     // what A is
  std::string against;  // what B is
  Comparison c;
  double target;        // the largest ratio allowed; 0 for none
};

std::vector<Row> g_rows;
int g_failed_checks = 0;

// Tells whether the table of this title runs.
bool selected(const char* title) {
  return g_options.only == nullptr || std::strstr(title, g_options.only) != nullptr;
}

void add_row(const char* group, const std::string& name, const std::string& against,
             Loop a, Loop b, double target) {
  if (selected(group)) g_rows.push_back({group, name, against, compare(a, b), target});
}

// Reports a check that is not about time; a failed one fails the run.
void check(bool ok, const char* what) {
  std::printf("check: %-64s %s\n", what, ok ? "ok" : "FAILED");
  if (!ok) ++g_failed_checks;
}

// Tells whether a read makes exactly one query of the given kind per call.
bool one_query_per_read(Loop loop, bool extended) {
  InstantJoyCounts before, after;
  g_joy_counts(&before);
  g_sink = g_sink + loop(1000);
  g_joy_counts(&after);
  const uint32_t made = extended ? after.extended - before.extended : after.basic - before.basic;
  const uint32_t other = extended ? after.basic - before.basic : after.extended - before.extended;
  return made == 1000 && other == 0;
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
// calls add: one block at first, none after.
struct AllocationCounts {
  long first_call;
  long later_calls;
};

// Counts, in a new thread, the blocks that its first and its later calls add.
DWORD WINAPI count_thread_allocations(void* param) {
  AllocationCounts* counts = static_cast<AllocationCounts*>(param);
  const long before = count_heap_blocks();
  g_sink = g_sink + static_cast<uint32_t>(*g_drv.pead(kAxisChannel));
  const long after_first = count_heap_blocks();
  g_sink = g_sink + loop_pead(10000) + loop_stdeadstr(10000);
  const long after_later = count_heap_blocks();
  counts->first_call = after_first - before;
  counts->later_calls = after_later - after_first;
  return 0;
}

// Returns the size of a file in bytes, or -1.
long file_size(const char* path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return -1;
  return static_cast<long>(data.nFileSizeLow);
}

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

struct ExponentRow {
  int exponent;
  Comparison c;
};

// Prints the rows as tables, one per group.
void print_rows() {
  std::string group;
  for (const Row& r : g_rows) {
    if (r.group != group) {
      group = r.group;
      std::printf("\n%s\n", group.c_str());
      std::printf("  %-28s %-36s %9s %9s %7s %7s\n", "A", "B", "A ns", "B ns", "A/B", "target");
    }
    char target[16] = "";
    if (r.target > 0)
      std::snprintf(target, sizeof target, "%s%.2f", r.c.ratio <= r.target ? "<=" : "MISS ",
                    r.target);
    std::printf("  %-28s %-36s %9.2f %9.2f %7.3f %7s\n", r.name.c_str(), r.against.c_str(),
                r.c.a_ns, r.c.b_ns, r.c.ratio, target);
  }
}

// Writes a text as a JSON string.
void json_string(FILE* f, const std::string& s) {
  std::fputc('"', f);
  for (char ch : s) {
    if (ch == '"' || ch == '\\') std::fputc('\\', f);
    std::fputc(ch, f);
  }
  std::fputc('"', f);
}

// Writes every row, the exponent table and the checks as JSON.
void write_json(const char* path, const std::vector<ExponentRow>& exponents,
                const AllocationCounts& allocations, long dll_bytes) {
  FILE* f = std::fopen(path, "w");
  if (f == nullptr) {
    std::fprintf(stderr, "joybench: cannot write %s\n", path);
    ++g_failed_checks;
    return;
  }
  std::fprintf(f, "{\n  \"machine\": {\"processor\": ");
  json_string(f, processor_name());
  std::fprintf(f, ", \"system\": ");
  json_string(f, system_name());
  std::fprintf(f, "},\n  \"repetitions\": %d,\n  \"sample_ms\": %.1f,\n  \"smoke\": %s,\n",
               g_options.smoke ? 1 : g_options.repetitions, g_options.sample_ms,
               g_options.smoke ? "true" : "false");
  std::fprintf(f, "  \"dll_bytes\": %ld,\n", dll_bytes);
  std::fprintf(f, "  \"heap_blocks\": {\"first_call\": %ld, \"later_calls\": %ld},\n",
               allocations.first_call, allocations.later_calls);
  std::fprintf(f, "  \"cases\": [\n");
  for (size_t i = 0; i < g_rows.size(); ++i) {
    const Row& r = g_rows[i];
    std::fprintf(f, "    {\"group\": ");
    json_string(f, r.group);
    std::fprintf(f, ", \"a\": ");
    json_string(f, r.name);
    std::fprintf(f, ", \"b\": ");
    json_string(f, r.against);
    std::fprintf(f, ", \"a_ns\": %.3f, \"b_ns\": %.3f, \"ratio\": %.4f", r.c.a_ns, r.c.b_ns,
                 r.c.ratio);
    if (r.target > 0)
      std::fprintf(f, ", \"target\": %.2f, \"met\": %s", r.target,
                   r.c.ratio <= r.target ? "true" : "false");
    std::fprintf(f, "}%s\n", i + 1 < g_rows.size() ? "," : "");
  }
  std::fprintf(f, "  ],\n  \"number_text_by_exponent\": [\n");
  for (size_t i = 0; i < exponents.size(); ++i) {
    const ExponentRow& e = exponents[i];
    std::fprintf(f,
                 "    {\"exponent\": %d, \"chainedenombre_ns\": %.3f, \"snprintf_ns\": %.3f, "
                 "\"ratio\": %.4f}%s\n",
                 e.exponent, e.c.a_ns, e.c.b_ns, e.c.ratio, i + 1 < exponents.size() ? "," : "");
  }
  std::fprintf(f, "  ]\n}\n");
  std::fclose(f);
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
    } else if (arg == "--only" && has_value) {
      g_options.only = argv[++i];
    } else if (arg == "--json" && has_value) {
      g_options.json = argv[++i];
    } else if (arg == "--repetitions" && has_value) {
      g_options.repetitions = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--sample-ms" && has_value) {
      g_options.sample_ms = std::max(0.01, std::atof(argv[++i]));
    } else {
      std::fprintf(stderr,
                   "usage: joybench [--dll PATH] [--json PATH] [--repetitions N] "
                   "[--sample-ms MS] [--only TITLE-WORD] [--smoke]\n");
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
  // One core for the whole run: a move to another core between the two
  // sides of a ratio would weigh on one side only.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
  SetThreadAffinityMask(GetCurrentThread(), DWORD_PTR{1} << (GetCurrentProcessorNumber() % 32));

  std::printf("joybench: %s, %s; %d repetitions of about %.1f ms per side%s\n",
              processor_name().c_str(), system_name().c_str(),
              g_options.smoke ? 1 : g_options.repetitions, g_options.sample_ms,
              g_options.smoke ? " (smoke run: nothing here is a measurement)" : "");

  // The linked conversion is the driver's: its texts of the axis readings
  // match what stdeadstr returns for the same fields.
  bool same_texts = true;
  InstantJoyReading reading = {{0x8000, 0x4000, 0, 0x0100, 0xFFFF, 0x0001, 0x4650}, 0x0208};
  for (uint32_t field = 0; field < 0x10000; field += 97) {
    reading.axes[kAxisChannel] = field;
    g_joy_set(&reading);
    same_texts = same_texts &&
                 std::strcmp(g_drv.stdeadstr("2"), bench::number_text(field / 256.0).c_str()) == 0;
  }
  reading.axes[kAxisChannel] = 0x7FFF;
  g_joy_set(&reading);
  check(same_texts, "the linked conversion writes the driver's texts");

  struct ReadCase {
    const char* name;
    Loop loop;
    Loop direct;
    const char* direct_name;
    bool extended;
  };
  const ReadCase reads[] = {
      {"ea", loop_ea, direct_ea, "joyGetPosEx, field >> 8", true},
      {"stdea", loop_stdea, direct_ea, "joyGetPosEx, field >> 8", true},
      {"cea", loop_cea, direct_ea, "joyGetPosEx, field >> 8", true},
      {"ead", loop_ead, direct_ead, "joyGetPosEx, field / 256.0", true},
      {"stdead", loop_stdead, direct_ead, "joyGetPosEx, field / 256.0", true},
      {"cead", loop_cead, direct_ead, "joyGetPosEx, field / 256.0", true},
      {"eadouble", loop_eadouble, direct_ead, "joyGetPosEx, field / 256.0", true},
      {"stdeadouble", loop_stdeadouble, direct_ead, "joyGetPosEx, field / 256.0", true},
      {"ceadouble", loop_ceadouble, direct_ead, "joyGetPosEx, field / 256.0", true},
      {"eb", loop_eb, direct_eb, "joyGetPos, button bit", false},
      {"stdeb", loop_stdeb, direct_eb, "joyGetPos, button bit", false},
      {"ceb", loop_ceb, direct_eb, "joyGetPos, button bit", false},
      {"ebdouble", loop_ebdouble, direct_ebd, "joyGetPos, button bit as double", false},
      {"stdebdouble", loop_stdebdouble, direct_ebd, "joyGetPos, button bit as double", false},
      {"cebdouble", loop_cebdouble, direct_ebd, "joyGetPos, button bit as double", false},
  };
  bool one_query = true;
  for (const ReadCase& r : reads) one_query = one_query && one_query_per_read(r.loop, r.extended);
  check(one_query, "every read form makes exactly one query of its kind");

  // The walk sees every heap of the process, so a block that another thread
  // of the runtime takes meanwhile would count too: of three fresh threads
  // the smallest count is kept.
  AllocationCounts allocations = {-1, -1};
  for (int attempt = 0; attempt < 3; ++attempt) {
    AllocationCounts counts = {-1, -1};
    HANDLE thread = CreateThread(nullptr, 0, count_thread_allocations, &counts, 0, nullptr);
    if (thread == nullptr) continue;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    if (allocations.later_calls < 0 || counts.later_calls < allocations.later_calls)
      allocations = counts;
  }
  std::printf("heap blocks: %ld for a thread's first pointer-form call, %ld for its next "
              "20000 pointer- and text-form calls\n",
              allocations.first_call, allocations.later_calls);
  check(allocations.later_calls == 0, "no allocation per call after a thread's first");

  const long dll_bytes = file_size(g_options.dll);
  std::printf("driver: %s, %ld bytes\n", g_options.dll, dll_bytes);
  check(dll_bytes > 0 && dll_bytes < 100 * 1024, "the driver is under 100 KiB");

  const char* group = "Read overhead: the driver's read against the direct platform call";
  for (const ReadCase& r : reads) add_row(group, r.name, r.direct_name, r.loop, r.direct, 1.10);

  group = "Forwarders against their core operation";
  add_row(group, "stdea", "ea", loop_stdea, loop_ea, 1.05);
  add_row(group, "cea", "ea", loop_cea, loop_ea, 1.05);
  add_row(group, "stdead", "ead", loop_stdead, loop_ead, 1.05);
  add_row(group, "cead", "ead", loop_cead, loop_ead, 1.05);
  add_row(group, "stdeb", "eb", loop_stdeb, loop_eb, 1.05);
  add_row(group, "ceb", "eb", loop_ceb, loop_eb, 1.05);

  group = "Per-thread storage";
  add_row(group, "pead", "ead", loop_pead, loop_ead, 0);
  add_row(group, "stdeadstr(\"2\")", "text read, eadouble, text written", loop_stdeadstr,
          loop_eadouble_text, 0);

  group = "Number text: CHAINEDENOMBRE against msvcrt _snprintf(\"%.14E\")";
  struct SetCase {
    const char* name;
    const ValueSet* set;
    double target;
  };
  const SetCase number_sets[] = {
      {"axis readings k/256", &g_sets.axis, 0.5},
      {"replies and 0/1 results", &g_sets.replies, 0.5},
      {"random doubles", &g_sets.random, 1.0},
  };
  for (const SetCase& s : number_sets) {
    g_set = s.set;
    add_row(group, s.name, "_snprintf %.14E", loop_number_text, loop_snprintf, s.target);
  }

  group = "Text to number: NOMBREDECHAINE against msvcrt strtod";
  const SetCase text_sets[] = {
      {"texts of axis readings", &g_sets.axis_texts, 0.5},
      {"texts of random doubles", &g_sets.random_texts, 0.5},
      {"short decimals (\"12\", \"3.5\")", &g_sets.short_texts, 0.5},
  };
  for (const SetCase& s : text_sets) {
    g_set = s.set;
    add_row(group, s.name, "strtod", loop_read_number, loop_strtod, s.target);
  }
  print_rows();

  // The number text's work grows with the decimal exponent: the integer
  // part takes one division by ten per digit, a value below one one
  // multiplication by ten per leading zero.
  const char* exponent_title = "Number text by decimal exponent (random 15-digit significands)";
  std::vector<ExponentRow> exponent_rows;
  if (selected(exponent_title)) {
    std::printf("\n%s\n", exponent_title);
    std::printf("  %9s %16s %14s %7s\n", "exponent", "CHAINEDENOMBRE ns", "_snprintf ns", "A/B");
  }
  for (int e : bench::kExponents) {
    if (!selected(exponent_title)) break;
    const ValueSet set = bench::exponent_set(e);
    g_set = &set;
    exponent_rows.push_back({e, compare(loop_number_text, loop_snprintf)});
    const Comparison& c = exponent_rows.back().c;
    std::printf("  %9d %16.1f %14.1f %7.3f\n", e, c.a_ns, c.b_ns, c.ratio);
  }

  int missed = 0;
  for (const Row& r : g_rows) missed += r.target > 0 && r.c.ratio > r.target;
  if (!g_options.smoke) std::printf("\ntargets: %d of the rows above missed theirs\n", missed);
  if (g_options.json) write_json(g_options.json, exponent_rows, allocations, dll_bytes);
  if (g_failed_checks) std::printf("joybench: %d check(s) FAILED\n", g_failed_checks);
  return g_failed_checks ? 1 : 0;
}
