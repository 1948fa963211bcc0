// Calls made on a thread after the driver's thread detach, as hosts make
// them: from the destructor of a C++ thread_local of the (statically
// linked) host, from the host executable's own TLS callback, and from the
// DLL_THREAD_DETACH of a helper DLL loaded before the driver. Each of a
// thousand threads makes pointer-, text- and single-form calls there; the
// answers must be the thread's own and the driver must keep nothing of the
// thread once it has ended.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "dll_fixture.h"
#include "exception_watch.h"
#include "late_calls.h"
#include "memory_census.h"

namespace {

// How the threads reach the driver after its detach.
enum class LateCaller { ThreadLocal, TlsCallback, HelperDll };

late::Forms g_forms;
LONG g_calls = 0;
LONG g_wrong = 0;
DWORD g_armed = TLS_OUT_OF_INDEXES;  // this executable's slot: thread number plus one

// The helper DLL's exports.
using ArmFn = void (*)(unsigned);
using CountsFn = void (*)(long*, long*);
ArmFn g_helper_arm = nullptr;
CountsFn g_helper_counts = nullptr;

void count_late_calls(unsigned n) {
  InterlockedAdd(&g_wrong, late::call_and_check(g_forms, n));
  InterlockedIncrement(&g_calls);
}

// Calls the driver from its destructor, which the C++ runtime runs from the
// executable's TLS callback when the thread ends.
struct LateDestructor {
  unsigned n = 0;
  ~LateDestructor() { count_late_calls(n); }
};

// The executable's own TLS callback: calls the driver at the end of each
// thread that armed it.
void NTAPI late_tls_callback(PVOID, DWORD reason, PVOID) {
  if (reason != DLL_THREAD_DETACH || g_armed == TLS_OUT_OF_INDEXES) return;
  const uintptr_t armed = reinterpret_cast<uintptr_t>(TlsGetValue(g_armed));
  if (armed != 0) count_late_calls(static_cast<unsigned>(armed - 1));
}
extern "C" __attribute__((section(".CRT$XLB"), used))
const PIMAGE_TLS_CALLBACK g_late_tls_callback = late_tls_callback;

struct ThreadArg {
  LateCaller caller;
  unsigned n;
};

// Uses the driver first on every second thread, so that it has a block
// there, then arms the late calls of its kind.
DWORD WINAPI run_thread(void* arg) {
  const ThreadArg* a = static_cast<const ThreadArg*>(arg);
  if (a->n % 2 == 0) {
    const double value = -1.0 - a->n;
    if (t::bits_at(g_forms.psad(0, &value)) != t::bits(value)) return 1;
  }
  switch (a->caller) {
    case LateCaller::ThreadLocal: {
      thread_local LateDestructor late;
      late.n = a->n;
      break;
    }
    case LateCaller::TlsCallback:
      TlsSetValue(g_armed, reinterpret_cast<void*>(static_cast<uintptr_t>(a->n) + 1));
      break;
    case LateCaller::HelperDll:
      g_helper_arm(a->n);
      break;
  }
  return 0;
}

// Returns the late calls made so far and the wrong answers among them.
void late_counts(LateCaller caller, long* calls, long* wrong) {
  if (caller == LateCaller::HelperDll) {
    g_helper_counts(calls, wrong);
    return;
  }
  *calls = InterlockedCompareExchange(&g_calls, 0, 0);
  *wrong = InterlockedCompareExchange(&g_wrong, 0, 0);
}

// Runs threads one after another; returns how many could not be created or
// failed their first call.
long run_threads(LateCaller caller, unsigned first, unsigned count) {
  long failed = 0;
  for (unsigned n = first; n < first + count; ++n) {
    ThreadArg arg = {caller, n};
    HANDLE h = CreateThread(nullptr, 0, run_thread, &arg, 0, nullptr);
    if (h == nullptr) {
      ++failed;
      continue;
    }
    WaitForSingleObject(h, INFINITE);
    DWORD code = 1;
    GetExitCodeThread(h, &code);
    failed += code != 0;
    CloseHandle(h);
  }
  return failed;
}

// A thousand threads, each making late calls of its kind: every answer
// its own, and the driver's heap, all heaps and private memory as before.
void check_thousand_threads(LateCaller caller, const char* label) {
  rel::ExceptionWatch watch;
  HANDLE heap = rel::heap_holding(g_forms.stdeadstr("0"));
  ASSERT_NE(heap, nullptr) << "no heap holds this thread's text buffer";
  long calls_at_start = 0, wrong_at_start = 0;
  late_counts(caller, &calls_at_start, &wrong_at_start);
  // Some threads first, so that the system's own per-thread caches settle.
  // Thread n sends n + 0.5, from 1 on.
  EXPECT_EQ(run_threads(caller, 1, 50), 0);
  long calls_before = 0, unused = 0;
  late_counts(caller, &calls_before, &unused);
  const rel::HeapCensus driver_before = rel::census_of(heap);
  const rel::HeapCensus all_before = rel::census_of_all_heaps();
  const rel::PrivateMemory memory_before = rel::private_memory();
  constexpr unsigned kThreads = 1000;
  EXPECT_EQ(run_threads(caller, 51, kThreads), 0) << "threads that failed before their end";
  const rel::HeapCensus driver_after = rel::census_of(heap);
  const rel::HeapCensus all_after = rel::census_of_all_heaps();
  const rel::PrivateMemory memory_after = rel::private_memory();
  long calls = 0, wrong = 0;
  late_counts(caller, &calls, &wrong);
  wrong -= wrong_at_start;

  EXPECT_EQ(calls - calls_before, static_cast<long>(kThreads)) << label << ": threads that made late calls";
  EXPECT_EQ(wrong, 0) << label << ": late answers not the thread's own";
  EXPECT_EQ(driver_after, driver_before) << label << ": " << driver_after.blocks - driver_before.blocks
                                         << " blocks (" << driver_after.bytes - driver_before.bytes
                                         << " bytes) of ended threads left in the driver's heap";
  EXPECT_LE(all_after.blocks, all_before.blocks + 1) << label << ": blocks left in the process's heaps";
  EXPECT_EQ(watch.fp_faults(), 0);
  char run[120], details[160];
  std::snprintf(run, sizeof run, "%s, %u threads", label, kThreads);
  std::snprintf(details, sizeof details,
                "; %ld late calls, %ld wrong; driver heap %ld -> %ld blocks (%lld -> %lld bytes), "
                "all heaps %ld -> %ld blocks",
                calls - calls_before, wrong, driver_before.blocks, driver_after.blocks,
                driver_before.bytes, driver_after.bytes, all_before.blocks, all_after.blocks);
  rel::report_bounded_growth(memory_before, memory_after, run, details);
}

TEST(ThreadEnd, ThreadLocalDestructorsCallTheDriver) {
  check_thousand_threads(LateCaller::ThreadLocal, "thread_local destructor");
}

TEST(ThreadEnd, TheHostsTlsCallbackCallsTheDriver) {
  check_thousand_threads(LateCaller::TlsCallback, "host's TLS callback");
}

TEST(ThreadEnd, ADllLoadedBeforeCallsTheDriverFromItsThreadDetach) {
  ASSERT_NE(g_helper_arm, nullptr) << "late_caller.dll is not loaded";
  check_thousand_threads(LateCaller::HelperDll, "DLL_THREAD_DETACH of a DLL loaded before");
}

}  // namespace

// Loads the helper DLL, then the driver named by the first argument, so that
// the helper is notified of a thread's end after the driver.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  HMODULE helper = LoadLibraryA("late_caller.dll");
  const std::string fault = dll::load(argc > 1 ? argv[1] : "joydrv32.dll");
  if (!fault.empty()) {
    std::fprintf(stderr, "%s\n", fault.c_str());
    return 2;
  }
  g_forms = late::resolve(dll::module());
  g_armed = TlsAlloc();
  if (!g_forms.complete() || g_armed == TLS_OUT_OF_INDEXES) {
    std::fprintf(stderr, "a late form is missing or no TLS slot is left\n");
    return 2;
  }
  if (helper != nullptr) {
    using AttachFn = bool (*)(HMODULE);
    auto attach = reinterpret_cast<AttachFn>(reinterpret_cast<void*>(GetProcAddress(helper, "late_caller_attach")));
    g_helper_arm = reinterpret_cast<ArmFn>(reinterpret_cast<void*>(GetProcAddress(helper, "late_caller_arm")));
    g_helper_counts = reinterpret_cast<CountsFn>(reinterpret_cast<void*>(GetProcAddress(helper, "late_caller_counts")));
    if (attach == nullptr || !attach(dll::module())) g_helper_arm = nullptr;
  }
  return RUN_ALL_TESTS();
}
