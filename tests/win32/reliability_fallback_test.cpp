// The fallback block, proved: a build of the driver whose storage services
// fail (failing_storage_system.cpp: the TLS slot, setting it, the heap, or
// an allocation) must answer every text, pointer and single form as the
// shipped driver does, with every edge argument, from the shared fallback
// block, leave the host's last error as it was and end and unload cleanly.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "dll_fixture.h"
#include "edge_args.h"
#include "exception_watch.h"
#include "probe_calls.h"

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

// The services made to fail, one at a time.
const char* const kFaults[] = {"tls_alloc", "tls_set_value", "heap_create", "heap_alloc"};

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
  for (const char* fault : kFaults) {
    SCOPED_TRACE(fault);
    HMODULE failing = load_failing(fault);
    ASSERT_NE(failing, nullptr) << kFailingDriver << " did not load";
    const t::CoreCalls failing_core(failing);
    ASSERT_TRUE(failing_core.complete());

    // 1. The storage failed: two threads get the one fallback cell.
    void* pead = reinterpret_cast<void*>(GetProcAddress(failing, "pead"));
    HANDLE th = CreateThread(nullptr, 0, cell_of_thread, pead, 0, nullptr);
    ASSERT_NE(th, nullptr);
    WaitForSingleObject(th, INFINITE);
    DWORD other_cell = 0;
    GetExitCodeThread(th, &other_cell);
    CloseHandle(th);
    EXPECT_EQ(other_cell, cell_of_thread(pead)) << "the per-thread storage did not fail";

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
                fault, calls);
    // 3. A thread that used the fallback ends, and the build unloads.
    th = CreateThread(nullptr, 0, cell_of_thread, pead, 0, nullptr);
    ASSERT_NE(th, nullptr);
    WaitForSingleObject(th, INFINITE);
    CloseHandle(th);
    EXPECT_TRUE(FreeLibrary(failing));
  }
  EXPECT_EQ(watch.fp_faults(), 0);
}

}  // namespace
