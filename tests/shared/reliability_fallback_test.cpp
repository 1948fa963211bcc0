// The fallback storage, proved: a build of the driver whose storage
// services fail (failing_storage_system.cpp: the TLS slot, setting it, the
// heap, or an allocation) must answer every text, pointer and single form as
// the shipped driver does, with every edge argument, from each thread's
// block in the module's static TLS (or, where the loader gives none, from
// the shared fallback block), leave the host's last error as it was and end
// and unload cleanly; and with every TLS slot taken, threads calling at
// once each keep their own results.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dll_fixture.h"
#include "edge_args.h"
#include "exception_watch.h"
#include "x86/probe_calls.h"

namespace {

using joydrv::ExportInfo;
using joydrv::Form;
using joydrv::OutputUse;

constexpr const char* kFailingDriver = "joyfail32.dll";

// Tells whether an export's answer goes through the per-thread storage or
// is a form the fallback must leave alone.
constexpr bool fallback_form(const ExportInfo& e) {
  return e.form == Form::Text || e.form == Form::Pointer || e.form == Form::Single;
}

// The services made to fail, and whether threads then share one block:
// only where the loader gives no static TLS either.
struct Fault {
  const char* services;
  bool shared;
};
const Fault kFaults[] = {{"tls_alloc", false},  {"tls_set_value", false},
                         {"heap_create", false}, {"heap_alloc", false},
                         {"tls_alloc,static_tls", true}, {"heap_alloc,static_tls", true}};

// Returns the double cell address a thread's pead call gives.
DWORD WINAPI cell_of_thread(void* pead) {
  const auto f = reinterpret_cast<JOY_FN_TYPE(pead)>(pead);
  return static_cast<DWORD>(reinterpret_cast<uintptr_t>(f(0)));
}

// Loads the failing build with the fault set; null if it does not load.
HMODULE load_failing(const char* fault) {
  SetEnvironmentVariableA("JOYDRV_STORAGE_FAULT", fault);
  HMODULE m = LoadLibraryA(kFailingDriver);
  SetEnvironmentVariableA("JOYDRV_STORAGE_FAULT", nullptr);
  return m;
}

TEST(Fallback, EveryFormAnswersAsTheShippedDriverWhenItsStorageFails) {
  dll::set_joystick(t::edge_joystick());
  const t::PlacedArgs placed;
  ASSERT_TRUE(placed.placed()) << "no pages for the arguments";
  const t::CoreCalls shipped_core(dll::module());
  rel::ExceptionWatch watch;
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.services);
    HMODULE failing = load_failing(fault.services);
    ASSERT_NE(failing, nullptr) << kFailingDriver << " did not load";
    const t::CoreCalls failing_core(failing);
    ASSERT_TRUE(failing_core.complete());

    // 1. The storage failed: two threads get one cell where the loader
    // gives no static TLS, each its own where it does.
    void* pead = reinterpret_cast<void*>(GetProcAddress(failing, "pead"));
    HANDLE th = CreateThread(nullptr, 0, cell_of_thread, pead, 0, nullptr);
    ASSERT_NE(th, nullptr);
    WaitForSingleObject(th, INFINITE);
    DWORD other_cell = 0;
    GetExitCodeThread(th, &other_cell);
    CloseHandle(th);
    EXPECT_EQ(other_cell == cell_of_thread(pead), fault.shared)
        << (fault.shared ? "the threads had cells of their own" : "the threads shared a cell");

    // 2. Every form through the fallback answers as the shipped driver,
    // with the host's last error kept.
    long calls = 0, wrong = 0;
    for (const ExportInfo& e : joydrv::kExports) {
      if (!fallback_form(e)) continue;
      const void* shipped_fn = dll::symbol(e.name);
      const void* failing_fn = reinterpret_cast<const void*>(GetProcAddress(failing, e.name));
      ASSERT_NE(failing_fn, nullptr) << e.name;
      const OutputUse writes = t::writes_of(e);
      const std::vector<t::Outputs> starts =
          t::reads_back(e) ? t::kStoredOutputs : std::vector<t::Outputs>{t::kBeforeEachWrite};
      for (const t::LabelledArgs& k : t::edge_combos(e.args, placed)) {
        for (const t::Outputs& start : starts) {
          auto run = [&](const t::CoreCalls& core, const void* f, DWORD* last_error) {
            core.write(start);
            SetLastError(t::kHostsLastError);
            const ProbeResult r = t::probe_row(e, f, k.args);
            *last_error = GetLastError();
            return t::result_of(e, r, t::Addresses::Hidden) + core.read(writes);
          };
          DWORD shipped_error = 0, failing_error = 0;
          const std::string want = run(shipped_core, shipped_fn, &shipped_error);
          const std::string got = run(failing_core, failing_fn, &failing_error);
          ++calls;
          if (got != want || failing_error != t::kHostsLastError) {
            if (++wrong <= 10)
              ADD_FAILURE() << e.name << "(" << k.label << "): gave " << got << ", last error "
                            << failing_error << "; the shipped driver " << want;
          }
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "wrong answers in " << calls << " calls";
    std::printf("%s failing: %ld text-, pointer- and single-form calls answered as the shipped driver's\n",
                fault.services, calls);
    // 3. A thread that used the fallback ends, and the build unloads.
    th = CreateThread(nullptr, 0, cell_of_thread, pead, 0, nullptr);
    ASSERT_NE(th, nullptr);
    WaitForSingleObject(th, INFINITE);
    CloseHandle(th);
    EXPECT_TRUE(FreeLibrary(failing));
  }
  EXPECT_EQ(watch.fp_faults(), 0);
}

// One of the threads that call at once: its own values, what it got.
struct Caller {
  JOY_FN_TYPE(psad) psad;
  JOY_FN_TYPE(csadstr) csadstr;
  JOY_FN_TYPE(stdsbstr) stdsbstr;
  int id = 0;
  HANDLE start = nullptr;
  long rounds = 0;
  long wrong = 0;  // a result, read after the others ran, not this thread's
  long moved = 0;  // a cell or buffer at another address than before
  const double* cell = nullptr;
  const char* text = nullptr;
};

// Sends values of its own through the pointer and text forms, lets the
// other threads run, then checks that the results are still its own.
DWORD WINAPI call_with_own_values(void* arg) {
  Caller* c = static_cast<Caller*>(arg);
  WaitForSingleObject(c->start, INFINITE);
  for (int round = 0; round < 3000; ++round) {
    const unsigned n = 1000u * (c->id + 1) + static_cast<unsigned>(round % 100);
    const double value = n;
    const std::string value_text = std::to_string(n);
    char want[32];
    std::snprintf(want, sizeof want, " %c.%c%c%c%c0000000000E+003", value_text[0], value_text[1],
                  value_text[2], value_text[3], '0');
    const double* cell = c->psad(0, &value);
    const char* text = (round & 1) ? c->csadstr("0", value_text.c_str())
                                   : c->stdsbstr("1", value_text.c_str());
    if (round == 0) {
      c->cell = cell;
      c->text = text;
    } else if (cell != c->cell || text != c->text) {
      ++c->moved;
    }
    SwitchToThread();
    if (*cell != value || std::string(text) != want) ++c->wrong;
    ++c->rounds;
  }
  return 0;
}

TEST(Fallback, WithEveryTlsSlotTakenEachThreadKeepsItsOwnResults) {
  // The build's TLS slot fails as it does when the host has taken every
  // slot before loading the driver; the loader gives its static TLS.
  HMODULE failing = load_failing("tls_alloc");
  ASSERT_NE(failing, nullptr) << kFailingDriver << " did not load";
  constexpr int kThreads = 6;
  std::vector<Caller> callers(kThreads);
  HANDLE start = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::vector<HANDLE> threads;
  for (int i = 0; i < kThreads; ++i) {
    Caller& c = callers[i];
    const auto symbol = [failing](const char* name) {
      return reinterpret_cast<void*>(GetProcAddress(failing, name));
    };
    c.psad = reinterpret_cast<JOY_FN_TYPE(psad)>(symbol("psad"));
    c.csadstr = reinterpret_cast<JOY_FN_TYPE(csadstr)>(symbol("csadstr"));
    c.stdsbstr = reinterpret_cast<JOY_FN_TYPE(stdsbstr)>(symbol("stdsbstr"));
    c.id = i;
    c.start = start;
    threads.push_back(CreateThread(nullptr, 0, call_with_own_values, &c, 0, nullptr));
    ASSERT_NE(threads.back(), nullptr);
  }
  SetEvent(start);
  ASSERT_EQ(WaitForMultipleObjects(kThreads, threads.data(), TRUE, 120000), WAIT_OBJECT_0);
  for (int i = 0; i < kThreads; ++i) {
    const Caller& c = callers[i];
    EXPECT_EQ(c.rounds, 3000) << "thread " << i;
    EXPECT_EQ(c.wrong, 0) << "thread " << i << ": results not its own";
    EXPECT_EQ(c.moved, 0) << "thread " << i << ": cell or buffer moved";
    for (int j = 0; j < i; ++j) {
      EXPECT_NE(c.cell, callers[j].cell) << "threads " << j << ", " << i;
      EXPECT_NE(c.text, callers[j].text) << "threads " << j << ", " << i;
    }
  }
  for (HANDLE h : threads) CloseHandle(h);
  CloseHandle(start);
  EXPECT_TRUE(FreeLibrary(failing));
}

}  // namespace
