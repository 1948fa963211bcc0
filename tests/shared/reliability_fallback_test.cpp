// The fallback storage, proved: a build of the driver whose storage
// services fail (failing_storage_system.cpp: the TLS slot, setting it, the
// heap, or an allocation) must answer every text, pointer and single form as
// the shipped driver does, with every edge argument, from each thread's
// block in the module's static TLS (or, where the loader gives none, from
// the shared fallback block), leave the host's last error as it was and end
// and unload cleanly; and with every TLS slot taken, or only one of a
// thread's expansion slots left, threads calling at once each keep their own
// results. The calls are made as the build's host makes them, on either ABI.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dll_fixture.h"
#include "edge_args.h"
#include "exception_watch.h"
#include "core_calls.h"
#include "host_calls.h"

namespace {

using joydrv::CoreOp;
using joydrv::ExportInfo;
using joydrv::Form;
using joydrv::OutputUse;

constexpr const char* kFailingDriver = JOY_HOST_FAILING_DRIVER;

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

// Calls an export of one loaded driver as the build's host calls it.
t::HostResult call_row(const ExportInfo& e, const void* function, const probe::ArgValues& a) {
  return host::call(host::make_call(e, function, a, host::default_state()));
}

// Describes what the host sees of a call, library texts by their content
// only, since two loaded drivers keep theirs at different addresses.
std::string answer(const ExportInfo& e, const t::HostResult& r) {
  if (e.result != joydrv::Result::Name) return t::seen(e, r);
  const auto* name = reinterpret_cast<const char*>(static_cast<uintptr_t>(host::result_word(r)));
  return name == nullptr ? "null name" : "name \"" + std::string(name) + "\"";
}

// A pead call made on a thread of its own, and the cell it gave.
struct CellCall {
  JOY_FN_TYPE(pead) pead;
  const double* cell;
};

DWORD WINAPI call_pead(void* arg) {
  CellCall* c = static_cast<CellCall*>(arg);
  c->cell = c->pead(0);
  return 0;
}

// Returns the double cell a pead call on a new thread gives, once that
// thread has ended; null if no thread could be made.
const double* cell_of_new_thread(JOY_FN_TYPE(pead) pead) {
  CellCall c = {pead, nullptr};
  HANDLE th = CreateThread(nullptr, 0, call_pead, &c, 0, nullptr);
  if (th == nullptr) return nullptr;
  WaitForSingleObject(th, INFINITE);
  CloseHandle(th);
  return c.cell;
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
    const auto pead = reinterpret_cast<JOY_FN_TYPE(pead)>(
        reinterpret_cast<void*>(GetProcAddress(failing, "pead")));
    ASSERT_NE(pead, nullptr);
    const double* other_cell = cell_of_new_thread(pead);
    ASSERT_NE(other_cell, nullptr);
    EXPECT_EQ(other_cell == pead(0), fault.shared)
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
            const t::HostResult r = call_row(e, f, k.args);
            *last_error = GetLastError();
            return answer(e, r) + core.read(writes);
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
    EXPECT_NE(cell_of_new_thread(pead), nullptr);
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

// The TLS slots a host takes before loading the build, and the fault the
// build's services are given.
struct Exhaustion {
  const char* label;
  bool leave_expansion_slot;  // one slot of the threads' expansion left for the build
  const char* fault;
};
const Exhaustion kExhaustions[] = {
    // No slot for the build: each thread's block in the static TLS.
    {"every TLS slot taken", false, ""},
    // The build's slot is one of the expansion's, each thread's block in it.
    {"one expansion slot left", true, ""},
    // The same slot, no block can be allocated: the static TLS, found
    // through the rare case on every call.
    {"one expansion slot left, allocations failing", true, "heap_alloc"},
};

// Takes every TLS slot the process has left, lowest first.
std::vector<DWORD> take_every_tls_slot() {
  std::vector<DWORD> slots;
  for (DWORD slot; slots.size() < 10000 && (slot = TlsAlloc()) != TLS_OUT_OF_INDEXES;)
    slots.push_back(slot);
  return slots;
}

TEST(Fallback, WithTheTlsSlotsTakenEachThreadKeepsItsOwnResults) {
  constexpr DWORD kTebSlots = TLS_MINIMUM_AVAILABLE;
  for (const Exhaustion& x : kExhaustions) {
    SCOPED_TRACE(x.label);
    // 1. The host takes the slots; the build loads with what is left, and
    // takes the one slot left where there is one.
    std::vector<DWORD> slots = take_every_tls_slot();
    ASSERT_FALSE(slots.empty());
    const DWORD left = x.leave_expansion_slot ? slots.back() : TLS_OUT_OF_INDEXES;
    if (x.leave_expansion_slot) {
      if (left < kTebSlots) {
        for (DWORD slot : slots) TlsFree(slot);
        FAIL() << "the highest free slot, " << left << ", is in the TEB";
      }
      TlsFree(left);
      slots.pop_back();
    }
    const size_t taken = slots.size();
    HMODULE failing = load_failing(x.fault);
    const DWORD after_load = TlsAlloc();
    if (after_load != TLS_OUT_OF_INDEXES) slots.push_back(after_load);
    EXPECT_EQ(after_load, TLS_OUT_OF_INDEXES) << "the build left slot " << after_load;

    // 2. Threads released at once each call with values of their own.
    constexpr int kThreads = 6;
    std::vector<Caller> callers(kThreads);
    HANDLE start = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::vector<HANDLE> threads;
    for (int i = 0; failing != nullptr && i < kThreads; ++i) {
      Caller& c = callers[i];
      const auto symbol = [failing](const char* name) {
        return reinterpret_cast<void*>(GetProcAddress(failing, name));
      };
      c.psad = reinterpret_cast<JOY_FN_TYPE(psad)>(symbol("psad"));
      c.csadstr = reinterpret_cast<JOY_FN_TYPE(csadstr)>(symbol("csadstr"));
      c.stdsbstr = reinterpret_cast<JOY_FN_TYPE(stdsbstr)>(symbol("stdsbstr"));
      c.id = i;
      c.start = start;
      HANDLE th = CreateThread(nullptr, 0, call_with_own_values, &c, 0, nullptr);
      if (th != nullptr) threads.push_back(th);
    }
    SetEvent(start);
    const DWORD waited = threads.empty() ? WAIT_FAILED
        : WaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), TRUE, 120000);
    for (HANDLE h : threads) CloseHandle(h);
    CloseHandle(start);
    const bool unloaded = failing != nullptr && FreeLibrary(failing);
    for (DWORD slot : slots) TlsFree(slot);

    // 3. Each thread's results were its own, in a cell and a buffer of its
    // own at one address.
    ASSERT_NE(failing, nullptr) << kFailingDriver << " did not load";
    ASSERT_EQ(threads.size(), static_cast<size_t>(kThreads)) << "threads not created";
    ASSERT_EQ(waited, WAIT_OBJECT_0);
    EXPECT_TRUE(unloaded);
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
    long rounds = 0, wrong = 0, moved = 0;
    for (const Caller& c : callers) rounds += c.rounds, wrong += c.wrong, moved += c.moved;
    std::printf("%s (%zu slots taken, the build's slot %s): %d threads, %ld rounds: %ld results "
                "not their own, %ld at a moved address\n", x.label, taken,
                left == TLS_OUT_OF_INDEXES ? "none" : std::to_string(left).c_str(), kThreads,
                rounds, wrong, moved);
  }
}

}  // namespace
