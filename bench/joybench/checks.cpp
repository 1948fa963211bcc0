#include "checks.h"

#include <cstdio>
#include <cstring>

#include "cases.h"
#include "report.h"

namespace bench {

int g_failed_checks = 0;

namespace {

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

}  // namespace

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

}  // namespace bench
