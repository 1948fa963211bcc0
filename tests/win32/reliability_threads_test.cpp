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
#include "joydrv32.h"
#include "reliability_support.h"
#include "test_support.h"

namespace {

using PeadFn = JOYDRV_REGISTER const double* (*)(int32_t);
using PsadFn = JOYDRV_REGISTER const double* (*)(int32_t, const double*);
using PstdeadFn = JOYDRV_STDCALL const double* (*)(int32_t);
using PstdeasFn = JOYDRV_STDCALL const float* (*)(int32_t);
using PceasFn = JOYDRV_CDECL const float* (*)(int32_t);
using StdText1 = JOYDRV_STDCALL const char* (*)(const char*);
using StdText2 = JOYDRV_STDCALL const char* (*)(const char*, const char*);
using CText1 = JOYDRV_CDECL const char* (*)(const char*);
using CText2 = JOYDRV_CDECL const char* (*)(const char*, const char*);

// The pointer and text forms, looked up once.
struct Forms {
  PeadFn pead = dll::fn<PeadFn>("pead");
  PsadFn psad = dll::fn<PsadFn>("psad");
  PstdeadFn pstdead = dll::fn<PstdeadFn>("pstdead");
  PstdeasFn pstdeas = dll::fn<PstdeasFn>("pstdeas");
  PceasFn pceas = dll::fn<PceasFn>("pceas");
  StdText1 stdeadstr = dll::fn<StdText1>("stdeadstr");
  CText1 ceadstr = dll::fn<CText1>("ceadstr");
  StdText2 stdsadstr = dll::fn<StdText2>("stdsadstr");
  CText2 csadstr = dll::fn<CText2>("csadstr");
  StdText1 stdebstr = dll::fn<StdText1>("stdebstr");
  CText1 cebstr = dll::fn<CText1>("cebstr");
  StdText2 stdsbstr = dll::fn<StdText2>("stdsbstr");
  CText2 csbstr = dll::fn<CText2>("csbstr");
  StdText1 stdneadstr = dll::fn<StdText1>("stdneadstr");
  CText1 cneadstr = dll::fn<CText1>("cneadstr");
  StdText1 stdnsadstr = dll::fn<StdText1>("stdnsadstr");
  CText1 cnsadstr = dll::fn<CText1>("cnsadstr");
  StdText1 stdnebstr = dll::fn<StdText1>("stdnebstr");
  CText1 cnebstr = dll::fn<CText1>("cnebstr");
  StdText1 stdnsbstr = dll::fn<StdText1>("stdnsbstr");
  CText1 cnsbstr = dll::fn<CText1>("cnsbstr");
};

using t::bits_at;
using t::single_bits_at;
// Bits of values, read as integers.
uint64_t bits_of(double d) { return t::bits(d); }
uint32_t bits_of(float f) { return t::bits(f); }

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
      case 0: d = f.psad(0, &w->values[k]); want_d = bits_of(w->values[k]); break;
      case 1: d = f.pead(channel); want_d = bits_of(axis_value(channel)); break;
      default: d = f.pstdead(channel); want_d = bits_of(axis_value(channel)); break;
    }
    const float* s = (round & 1) ? f.pstdeas(channel) : f.pceas(channel);
    const uint32_t want_s = bits_of(static_cast<float>(axis_value(channel)));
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
  if (bits_at(f.pead(1)) != bits_of(axis_value(1))) ++wrong;
  if (bits_at(f.psad(0, &value)) != bits_of(2.5)) ++wrong;
  if (single_bits_at(f.pstdeas(2)) != bits_of(static_cast<float>(axis_value(2)))) ++wrong;
  if (single_bits_at(f.pceas(9)) != bits_of(777.0f)) ++wrong;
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
  const rel::PrivateMemory growth = memory_after - memory_before;
  ASSERT_GE(memory_before.commit_charge, 0) << "no commit charge figure";
  const std::string figures = rel::expect_bounded_growth(memory_before, memory_after);
  std::printf("10000 threads in %llu ms: %s; driver heap %ld blocks before and %ld after\n",
              static_cast<unsigned long long>(elapsed), figures.c_str(), blocks_before.blocks,
              blocks_after.blocks);
  RecordProperty("commit_charge_growth", static_cast<int>(growth.commit_charge));
  RecordProperty("committed_pages_growth", static_cast<int>(growth.committed_pages));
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

// The host's last error, which the first call's allocation may not change.
constexpr DWORD kHostsLastError = 0x2A0C0DE5;

// Makes every pointer- and text-form call with many arguments, a thousand
// times over.
long call_every_form(const Forms& f) {
  const double values[] = {0.0, -1.5, 1e300};
  const char* const texts[] = {"0", "9", "-1", "2.5", "1e400", "x", nullptr};
  long calls = 0;
  for (int round = 0; round < 1000; ++round) {
    for (int32_t ch : {0, 1, 6, 7, -1}) {
      f.pead(ch);
      f.psad(ch, &values[round % 3]);
      f.pstdead(ch);
      f.pstdeas(ch);
      f.pceas(ch);
      calls += 5;
    }
    for (const char* a : texts) {
      f.stdeadstr(a); f.ceadstr(a); f.stdebstr(a); f.cebstr(a);
      f.stdsadstr(a, texts[round % 7]); f.csadstr(a, texts[round % 7]);
      f.stdsbstr(a, texts[round % 7]); f.csbstr(a, texts[round % 7]);
      f.stdneadstr(a); f.cneadstr(a); f.stdnsadstr(a); f.cnsadstr(a);
      f.stdnebstr(a); f.cnebstr(a); f.stdnsbstr(a); f.cnsbstr(a);
      calls += 16;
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
  SetLastError(kHostsLastError);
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
    EXPECT_EQ(run.last_error, kHostsLastError) << label << ": the first call changed the last error";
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

}  // namespace
