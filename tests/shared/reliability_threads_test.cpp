// The per-thread result storage under many threads: results that stay each
// thread's own, threads that come and go by the ten thousand, and no
// allocation after a thread's first pointer- or text-form call.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dll_fixture.h"
#include "exception_watch.h"
#include "memory_census.h"
#include "typed_calls.h"

namespace {

using joydrv::ExportInfo;
using joydrv::Form;
using t::bits;
using t::bits_at;
using t::single_bits_at;

// Tells whether an export gives its result in the thread's cell or buffer.
constexpr bool per_thread(const ExportInfo& e) {
  return e.form == Form::Pointer || e.form == Form::Text;
}

constexpr int count_per_thread_forms() {
  int n = 0;
  for (const ExportInfo& e : joydrv::kExports) n += per_thread(e) ? 1 : 0;
  return n;
}
constexpr int kPerThreadForms = count_per_thread_forms();

// The pointer and text forms, looked up once: every row with its function,
// and those the tests call by name, typed by their rows.
struct Forms {
  Forms() {
    int n = 0;
    for (const ExportInfo& e : joydrv::kExports)
      if (per_thread(e)) {
        rows[n] = &e;
        functions[n++] = dll::symbol(e.name);
      }
  }
  const ExportInfo* rows[kPerThreadForms];
  const void* functions[kPerThreadForms];
  JOY_FN_TYPE(pead) pead = JOY_FN(pead);
  JOY_FN_TYPE(psad) psad = JOY_FN(psad);
  JOY_FN_TYPE(pstdead) pstdead = JOY_FN(pstdead);
  JOY_FN_TYPE(pstdeas) pstdeas = JOY_FN(pstdeas);
  JOY_FN_TYPE(pceas) pceas = JOY_FN(pceas);
  JOY_FN_TYPE(stdeadstr) stdeadstr = JOY_FN(stdeadstr);
  JOY_FN_TYPE(ceadstr) ceadstr = JOY_FN(ceadstr);
  JOY_FN_TYPE(csadstr) csadstr = JOY_FN(csadstr);
  JOY_FN_TYPE(stdsbstr) stdsbstr = JOY_FN(stdsbstr);
  JOY_FN_TYPE(csbstr) csbstr = JOY_FN(csbstr);
};

// Axis n reads (n + 1) * 1000, exact as a double and as a single.
FakeJoyState thread_joystick() {
  FakeJoyState s = {};
  for (int i = 0; i < 7; ++i) s.axes[i] = (i + 1) * 1000u * 256u;
  return s;
}
// Returns what axis n reads with the joystick above.
double axis_value(int channel) { return (channel + 1) * 1000.0; }

// Writes the number text of a positive integer the way the driver lays it
// out: first digit, point, fourteen more digits, three exponent digits.
std::string number_text_of(unsigned n) {
  const std::string digits = std::to_string(n);
  std::string text = " ";
  text += digits[0];
  text += '.';
  std::string rest = digits.substr(1);
  rest.resize(14, '0');
  text += rest;
  char exponent[8];
  std::snprintf(exponent, sizeof exponent, "E+%03u", static_cast<unsigned>(digits.size() - 1));
  return text + exponent;
}

// ---------------------------------------------------------------------------
// Thirty-two threads at once.

constexpr int kValuesPerThread = 8;

struct Runner {
  int id = 0;
  HANDLE done = nullptr;     // set once the loop has ended
  HANDLE release = nullptr;  // waited for before the thread ends
  ULONGLONG deadline = 0;
  // Unique to this thread: the values it sends and the texts it expects.
  double values[kValuesPerThread];
  std::string value_texts[kValuesPerThread];
  std::string expected_texts[kValuesPerThread];
  // What happened.
  long calls = 0;
  long wrong = 0;     // a result that was not this thread's
  long changed = 0;   // a result that changed before this thread's next call
  long moved = 0;     // a cell or buffer at another address than before
  const void* double_cell = nullptr;
  const void* single_cell = nullptr;
  const char* text_buffer = nullptr;
};

// Calls pointer and text forms with values of its own until the deadline;
// after each call lets the others run, then checks that what it got is
// still its own before it calls again.
DWORD WINAPI run_forms(void* arg) {
  Runner* w = static_cast<Runner*>(arg);
  const Forms f;
  const char* const relay_texts[] = {"0", "1", "2", "3"};
  const char* const channel_texts[] = {"0", "1", "2", "3", "4", "5", "6"};
  const int channel = w->id % 7;
  for (int round = 0; GetTickCount64() < w->deadline; ++round) {
    const int k = round % kValuesPerThread;
    // A double cell of the thread's own value or of its channel's reading.
    const double* d;
    uint64_t want_d;
    switch (round % 3) {
      case 0: d = f.psad(0, &w->values[k]); want_d = bits(w->values[k]); break;
      case 1: d = f.pead(channel); want_d = bits(axis_value(channel)); break;
      default: d = f.pstdead(channel); want_d = bits(axis_value(channel)); break;
    }
    const float* s = (round & 1) ? f.pstdeas(channel) : f.pceas(channel);
    const uint32_t want_s = bits(static_cast<float>(axis_value(channel)));
    // A number text of the thread's own value, through a relay or the
    // analog output, or of its channel's reading.
    const char* t;
    std::string want_t;
    switch (round % 4) {
      case 0: t = f.stdsbstr(relay_texts[w->id % 4], w->value_texts[k].c_str()); want_t = w->expected_texts[k]; break;
      case 1: t = f.csbstr(relay_texts[w->id % 4], w->value_texts[k].c_str()); want_t = w->expected_texts[k]; break;
      case 2: t = f.csadstr("0", w->value_texts[k].c_str()); want_t = w->expected_texts[k]; break;
      default: t = f.ceadstr(channel_texts[channel]); want_t = number_text_of(static_cast<unsigned>(axis_value(channel))); break;
    }
    w->calls += 3;
    if (bits_at(d) != want_d || single_bits_at(s) != want_s || want_t != t) ++w->wrong;
    if (round == 0) {
      w->double_cell = d;
      w->single_cell = s;
      w->text_buffer = t;
    } else if (d != w->double_cell || s != w->single_cell || t != w->text_buffer) {
      ++w->moved;
    }
    SwitchToThread();
    if (bits_at(d) != want_d || single_bits_at(s) != want_s || want_t != t) ++w->changed;
  }
  SetEvent(w->done);
  WaitForSingleObject(w->release, 60000);
  return 0;
}

TEST(Threads, ThirtyTwoThreadsEachKeepTheirOwnValuesAndTexts) {
  dll::set_joystick(thread_joystick());
  constexpr int kThreads = 32;
  std::vector<Runner> runners(kThreads);
  std::vector<HANDLE> threads, done;
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  const ULONGLONG deadline = GetTickCount64() + 1000;
  for (int i = 0; i < kThreads; ++i) {
    Runner& w = runners[i];
    w.id = i;
    w.release = release;
    w.deadline = deadline;
    w.done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    for (int k = 0; k < kValuesPerThread; ++k) {
      const unsigned n = 1000u * (i + 1) + 10u * k + 2u;
      w.values[k] = n;
      w.value_texts[k] = std::to_string(n);
      w.expected_texts[k] = number_text_of(n);
    }
    done.push_back(w.done);
  }
  for (int i = 0; i < kThreads; ++i) {
    threads.push_back(CreateThread(nullptr, 0, run_forms, &runners[i], 0, nullptr));
    ASSERT_NE(threads.back(), nullptr) << "thread " << i;
  }
  ASSERT_EQ(WaitForMultipleObjects(kThreads, done.data(), TRUE, 60000), WAIT_OBJECT_0);

  // Every thread is still alive here, so no block has been handed on.
  long calls = 0;
  for (int i = 0; i < kThreads; ++i) {
    const Runner& w = runners[i];
    calls += w.calls;
    EXPECT_GT(w.calls, 0) << "thread " << i;
    EXPECT_EQ(w.wrong, 0) << "thread " << i << ": results not its own";
    EXPECT_EQ(w.changed, 0) << "thread " << i << ": results changed before its next call";
    EXPECT_EQ(w.moved, 0) << "thread " << i << ": cell or buffer moved";
    for (int j = 0; j < i; ++j) {
      EXPECT_NE(w.double_cell, runners[j].double_cell) << "threads " << j << ", " << i;
      EXPECT_NE(w.single_cell, runners[j].single_cell) << "threads " << j << ", " << i;
      EXPECT_NE(w.text_buffer, runners[j].text_buffer) << "threads " << j << ", " << i;
    }
  }
  SetEvent(release);
  EXPECT_EQ(WaitForMultipleObjects(kThreads, threads.data(), TRUE, 60000), WAIT_OBJECT_0);
  for (HANDLE h : threads) CloseHandle(h);
  for (HANDLE h : done) CloseHandle(h);
  CloseHandle(release);
  std::printf("32 threads for 1 s: %ld pointer- and text-form calls\n", calls);
  RecordProperty("calls", static_cast<int>(calls));
}

// ---------------------------------------------------------------------------
// Ten thousand threads, one after another.

// Makes pointer- and text-form calls once and checks them; the exit code
// counts the wrong results.
DWORD WINAPI call_forms_once(void*) {
  const Forms f;
  DWORD wrong = 0;
  const double value = 2.5;
  if (bits_at(f.pead(1)) != bits(axis_value(1))) ++wrong;
  if (bits_at(f.psad(0, &value)) != bits(2.5)) ++wrong;
  if (single_bits_at(f.pstdeas(2)) != bits(static_cast<float>(axis_value(2)))) ++wrong;
  if (single_bits_at(f.pceas(9)) != bits(777.0f)) ++wrong;
  if (std::strcmp(f.stdeadstr("1"), " 2.00000000000000E+003") != 0) ++wrong;
  if (std::strcmp(f.csadstr("0", "2.5"), " 2.50000000000000E+000") != 0) ++wrong;
  return wrong;
}

TEST(Threads, TenThousandThreadsOneAfterAnotherLeaveNothingBehind) {
  dll::set_joystick(thread_joystick());
  const Forms f;
  HANDLE heap = rel::heap_holding(f.pead(0));
  ASSERT_NE(heap, nullptr) << "no heap holds this thread's result cell";

  auto run_threads = [](int count) {
    long wrong = 0, failed = 0;
    for (int i = 0; i < count; ++i) {
      HANDLE h = CreateThread(nullptr, 0, call_forms_once, nullptr, 0, nullptr);
      if (h == nullptr) {
        ++failed;
        continue;
      }
      WaitForSingleObject(h, INFINITE);
      DWORD code = 0;
      GetExitCodeThread(h, &code);
      wrong += code;
      CloseHandle(h);
    }
    EXPECT_EQ(failed, 0) << "threads that could not be created";
    return wrong;
  };
  // Some threads first, so that the system's own per-thread caches settle.
  EXPECT_EQ(run_threads(500), 0);
  const rel::HeapCensus blocks_before = rel::census_of(heap);
  const rel::PrivateMemory memory_before = rel::private_memory();
  const ULONGLONG start = GetTickCount64();
  EXPECT_EQ(run_threads(10000), 0) << "wrong results";
  const ULONGLONG elapsed = GetTickCount64() - start;
  const rel::HeapCensus blocks_after = rel::census_of(heap);
  const rel::PrivateMemory memory_after = rel::private_memory();

  EXPECT_EQ(blocks_after.blocks, blocks_before.blocks) << "blocks of ended threads left in the driver's heap";
  EXPECT_EQ(blocks_after.bytes, blocks_before.bytes);
  char run[80], details[120];
  std::snprintf(run, sizeof run, "10000 threads in %llu ms", static_cast<unsigned long long>(elapsed));
  std::snprintf(details, sizeof details, "; driver heap %ld blocks before and %ld after",
                blocks_before.blocks, blocks_after.blocks);
  rel::report_bounded_growth(memory_before, memory_after, run, details);
}

// ---------------------------------------------------------------------------
// Allocation per call.

struct AllocationRun {
  bool text_first = false;
  HANDLE heap = nullptr;
  rel::HeapCensus driver_before, driver_after_first, driver_after_calls;
  rel::HeapCensus all_after_first, all_after_calls;
  long calls = 0;
  DWORD last_error = 0;
};

// Makes every pointer- and text-form call with many arguments, a thousand
// times over, without allocating: the first parameter of each form's layout
// runs through a list of channels or texts, the second takes the round's
// address of a double or value text.
long call_every_form(const Forms& f) {
  static const double values[] = {0.0, -1.5, 1e300};
  static const char* const texts[] = {"0", "9", "-1", "2.5", "1e400", "x", nullptr};
  static const int32_t channels[] = {0, 1, 6, 7, -1};
  constexpr int kTexts = sizeof texts / sizeof texts[0];
  constexpr int kChannels = sizeof channels / sizeof channels[0];
  long calls = 0;
  for (int round = 0; round < 1000; ++round) {
    for (int i = 0; i < kPerThreadForms; ++i) {
      const ExportInfo& e = *f.rows[i];
      probe::ArgValues a;
      a.pointer = &values[round % 3];
      a.value_text = texts[round % kTexts];
      const bool by_text = joydrv::layout_of(e.args).params[0] == joydrv::Param::ChannelText;
      for (int k = 0; k < (by_text ? kTexts : kChannels); ++k) {
        if (by_text)
          a.text = texts[k];
        else
          a.channel = channels[k];
        t::call_typed(e, f.functions[i], a);
        ++calls;
      }
    }
  }
  return calls;
}

// Counts the heaps around a thread's first call and its later calls.
DWORD WINAPI count_allocations(void* arg) {
  AllocationRun* run = static_cast<AllocationRun*>(arg);
  const Forms f;
  run->driver_before = rel::census_of(run->heap);
  // The first call allocates; the host's last error stays what it was.
  SetLastError(t::kHostsLastError);
  if (run->text_first)
    f.stdeadstr("0");
  else
    f.pead(0);
  run->last_error = GetLastError();
  run->driver_after_first = rel::census_of(run->heap);
  run->all_after_first = rel::census_of_all_heaps();
  run->calls = call_every_form(f);
  run->driver_after_calls = rel::census_of(run->heap);
  run->all_after_calls = rel::census_of_all_heaps();
  return 0;
}

TEST(Allocation, AThreadsFirstCallTakesOneBlockAndLaterCallsNone) {
  dll::set_joystick(thread_joystick());
  HANDLE heap = rel::heap_holding(Forms().pead(0));
  ASSERT_NE(heap, nullptr) << "no heap holds this thread's result cell";
  for (const bool text_first : {false, true}) {
    const char* label = text_first ? "first call a text form" : "first call a pointer form";
    AllocationRun run;
    run.text_first = text_first;
    run.heap = heap;
    HANDLE h = CreateThread(nullptr, 0, count_allocations, &run, 0, nullptr);
    ASSERT_NE(h, nullptr);
    WaitForSingleObject(h, INFINITE);
    CloseHandle(h);
    const rel::HeapCensus ended = rel::census_of(heap);
    EXPECT_EQ(run.driver_after_first.blocks, run.driver_before.blocks + 1) << label;
    EXPECT_EQ(run.last_error, t::kHostsLastError) << label << ": the first call changed the last error";
    EXPECT_EQ(run.driver_after_calls, run.driver_after_first)
        << label << ": the driver's heap changed during " << run.calls << " calls";
    EXPECT_EQ(run.all_after_calls, run.all_after_first)
        << label << ": some heap of the process changed during " << run.calls << " calls ("
        << run.all_after_first.blocks << " -> " << run.all_after_calls.blocks << " blocks)";
    EXPECT_EQ(ended, run.driver_before) << label << ": the ended thread's block is still there";
    std::printf("%s: %ld further calls, driver heap %ld -> %ld -> %ld blocks, all heaps %ld -> %ld\n",
                label, run.calls, run.driver_before.blocks, run.driver_after_first.blocks,
                run.driver_after_calls.blocks, run.all_after_first.blocks,
                run.all_after_calls.blocks);
  }
}

// ---------------------------------------------------------------------------
// The remembered double, written and read by threads at once.

// Two patterns that differ in both halves and are singles too, so that every
// read-back form, the narrowing ones included, gives one of them exactly,
// and each mix of their halves (0x3FF00000E0000000, -1.0) is neither.
constexpr uint64_t kWholeA = 0x3FF0000000000000ull;  // 1.0
constexpr uint64_t kWholeB = 0xBFF00000E0000000ull;  // -(1 + 7 * 2^-23)
constexpr uint32_t kWholeSingles[2] = {0x3F800000u, 0xBF800007u};
const char* const kWholeTexts[2] = {"1", "-1.00000083446502685546875"};

// The arguments with which a write form of sad stores pattern k on channel 0.
probe::ArgValues whole_write_args(int k, const double* value) {
  probe::ArgValues a;
  a.channel = 0;
  a.channel_bits = 0;
  a.value_bits = k == 0 ? kWholeA : kWholeB;
  a.single_bits = kWholeSingles[k];
  a.pointer = value;
  a.text = "0";
  a.value_text = kWholeTexts[k];
  return a;
}

struct WholeReader {
  const ExportInfo* row = nullptr;
  const void* function = nullptr;
  long reads = 0;
  long torn = 0;  // values never written
  uint64_t first_torn = 0;
};

struct WholeRun {
  std::vector<const ExportInfo*> writers;
  std::vector<const void*> writer_functions;
  volatile LONG readers_left = 0;
  long writes = 0;
};

constexpr long kWholeReadsPerForm = 600000;

// Writes the two patterns in turn through every write form of sad until
// the readers are done.
DWORD WINAPI write_whole(void* arg) {
  WholeRun* run = static_cast<WholeRun*>(arg);
  const double values[2] = {t::dbl(kWholeA), t::dbl(kWholeB)};
  long writes = 0;
  for (size_t i = 0; InterlockedCompareExchange(&run->readers_left, 0, 0) != 0; ++i) {
    const size_t w = i / 2 % run->writers.size();
    const int k = static_cast<int>(i % 2);
    t::call_typed(*run->writers[w], run->writer_functions[w], whole_write_args(k, &values[k]));
    ++writes;
  }
  InterlockedExchangeAdd(reinterpret_cast<volatile LONG*>(&run->writes), writes);
  return 0;
}

struct WholeReaderArg {
  WholeRun* run;
  WholeReader* reader;
};

// Reads the remembered double back through one form and counts the values
// that neither writer wrote.
DWORD WINAPI read_whole(void* arg) {
  const WholeReaderArg* a = static_cast<const WholeReaderArg*>(arg);
  WholeReader* r = a->reader;
  probe::ArgValues args;  // channel 0, as an integer or a double
  for (long i = 0; i < kWholeReadsPerForm; ++i) {
    const uint64_t got = t::call_typed(*r->row, r->function, args).real_bits;
    if (got != kWholeA && got != kWholeB && r->torn++ == 0) r->first_torn = got;
  }
  r->reads = kWholeReadsPerForm;
  InterlockedDecrement(&a->run->readers_left);
  return 0;
}

TEST(Threads, TheRememberedDoubleIsReadWholeWhileOthersWriteIt) {
  WholeRun run;
  std::vector<WholeReader> readers;
  for (const ExportInfo& e : joydrv::kExports) {
    if (e.core_op == joydrv::CoreOp::sad) {
      run.writers.push_back(&e);
      run.writer_functions.push_back(dll::symbol(e.name));
    }
    if (e.core_op == joydrv::CoreOp::rsad) readers.push_back({&e, dll::symbol(e.name)});
  }
  ASSERT_FALSE(run.writers.empty());
  ASSERT_FALSE(readers.empty());
  const double first = t::dbl(kWholeA);
  t::call_typed(*run.writers[0], run.writer_functions[0], whole_write_args(0, &first));

  run.readers_left = static_cast<LONG>(readers.size());
  std::vector<WholeReaderArg> args;
  for (WholeReader& r : readers) args.push_back({&run, &r});
  std::vector<HANDLE> threads;
  for (int i = 0; i < 2; ++i) threads.push_back(CreateThread(nullptr, 0, write_whole, &run, 0, nullptr));
  for (WholeReaderArg& a : args) threads.push_back(CreateThread(nullptr, 0, read_whole, &a, 0, nullptr));
  for (HANDLE h : threads) ASSERT_NE(h, nullptr);
  EXPECT_EQ(WaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), TRUE, 120000),
            WAIT_OBJECT_0);
  for (HANDLE h : threads) CloseHandle(h);

  long reads = 0, torn = 0;
  std::string per_form;
  for (const WholeReader& r : readers) {
    reads += r.reads;
    torn += r.torn;
    EXPECT_EQ(r.torn, 0) << r.row->name << ": " << r.torn << " of " << r.reads
                         << " reads gave a value never written, first " << std::hex << r.first_torn;
    per_form += std::string(per_form.empty() ? "" : ", ") + r.row->name + " " + std::to_string(r.torn);
  }
  std::printf("remembered double: %ld reads through %u forms while 2 threads made %ld writes "
              "through %u forms; %ld values never written (%s)\n",
              reads, static_cast<unsigned>(readers.size()), run.writes,
              static_cast<unsigned>(run.writers.size()), torn, per_form.c_str());
  RecordProperty("reads", static_cast<int>(reads));
  RecordProperty("torn", static_cast<int>(torn));
}

}  // namespace
