// Loading and unloading the shipped DLL as hosts do: a thousand cycles of
// load (half of them away from its preferred base), write every output, use
// the per-thread forms from two threads and unload; unloading while threads that used it still run; and loading into
// a process that has no TLS slot left. The DLL named on the command line is
// loaded and freed by the tests themselves.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bits.h"
#include "exception_watch.h"
#include "exports/export_types.h"
#include "memory_census.h"

namespace {

std::string g_path = "joydrv32.dll";

// The module name the loader knows the DLL by.
std::string module_name() {
  const size_t slash = g_path.find_last_of("/\\");
  return slash == std::string::npos ? g_path : g_path.substr(slash + 1);
}

using t::bits;
using t::bits_at;

// The exports a cycle uses.
#define JOY_CYCLE_EXPORTS(JOY_USE)                                                 \
  JOY_USE(crsa) JOY_USE(crsb) JOY_USE(stdrsad) JOY_USE(csa) JOY_USE(stdsad)         \
  JOY_USE(stdsb) JOY_USE(pead) JOY_USE(psad) JOY_USE(pstdeas) JOY_USE(stdeadstr)   \
  JOY_USE(csadstr) JOY_USE(csbstr)

// The exports a cycle uses, resolved in one loaded instance.
struct Driver {
  HMODULE module = nullptr;
#define JOY_MEMBER(name) JOY_FN_TYPE(name) name = nullptr;
  JOY_CYCLE_EXPORTS(JOY_MEMBER)
#undef JOY_MEMBER
  // Tells whether every export was found.
  bool complete() const {
#define JOY_FOUND(name) &&name != nullptr
    return true JOY_CYCLE_EXPORTS(JOY_FOUND);
#undef JOY_FOUND
  }
};

// Loads the DLL and resolves the exports; module is null on failure.
Driver load_driver() {
  Driver d;
  d.module = LoadLibraryA(g_path.c_str());
  if (d.module == nullptr) return d;
#define JOY_RESOLVE(name)                              \
  d.name = reinterpret_cast<JOY_FN_TYPE(name)>(         \
      reinterpret_cast<void*>(GetProcAddress(d.module, #name)));
  JOY_CYCLE_EXPORTS(JOY_RESOLVE)
#undef JOY_RESOLVE
  return d;
}

// Uses both per-thread forms and checks what they give; returns the count
// of wrong results. The joystick double reads 0 on every axis.
int use_per_thread_forms(const Driver& d, double value) {
  int wrong = 0;
  if (bits_at(d.pead(0)) != 0) ++wrong;
  if (bits_at(d.psad(1, &value)) != bits(-777.0)) ++wrong;
  if (t::single_bits_at(d.pstdeas(7)) != bits(777.0f)) ++wrong;
  if (std::strcmp(d.stdeadstr("9"), " 7.77000000000000E+002") != 0) ++wrong;
  if (std::strcmp(d.csbstr("4", "1"), "-7.77000000000000E+002") != 0) ++wrong;
  return wrong;
}

// A thread that uses the per-thread forms, tells that it has, then waits
// for leave before it ends; it never calls the driver again.
struct Visitor {
  const Driver* driver = nullptr;
  HANDLE used = nullptr;
  HANDLE leave = nullptr;
  int wrong = 0;
};

DWORD WINAPI visit(void* arg) {
  Visitor* v = static_cast<Visitor*>(arg);
  v->wrong = use_per_thread_forms(*v->driver, 3.25);
  SetEvent(v->used);
  if (v->leave != nullptr) WaitForSingleObject(v->leave, 60000);
  return 0;
}

// Returns the heaps that are in after and not in before.
std::vector<HANDLE> new_heaps(std::vector<HANDLE> before, std::vector<HANDLE> after) {
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  std::vector<HANDLE> added;
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                      std::back_inserter(added));
  return added;
}

// Tells whether every heap of before is still there and no other is.
bool same_heaps(std::vector<HANDLE> a, std::vector<HANDLE> b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

// Where the DLL asks to be loaded: its preferred base and the size of its
// image, read from the headers of its file.
struct PreferredPlace {
  uintptr_t base = 0;
  size_t size = 0;
};

PreferredPlace preferred_place() {
  PreferredPlace place;
  HANDLE file = CreateFileA(g_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return place;
  unsigned char headers[4096] = {};
  DWORD got = 0;
  ReadFile(file, headers, sizeof headers, &got, nullptr);
  CloseHandle(file);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(headers);
  if (got < sizeof *dos || dos->e_lfanew <= 0 ||
      static_cast<DWORD>(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS) > got)
    return place;
  // The headers of the architecture this test is built for, 32 or 64 bits.
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(headers + dos->e_lfanew);
  place.base = nt->OptionalHeader.ImageBase;
  place.size = nt->OptionalHeader.SizeOfImage;
  return place;
}

// One full cycle: load, check the outputs read 0, write every output, use
// the per-thread forms from this thread and another, unload. With the
// preferred base taken by other memory, the loader must place the DLL
// elsewhere, as in a host full of other DLLs. Returns what went wrong, or
// an empty text.
std::string cycle(int n, const std::vector<HANDLE>& heaps_before, const PreferredPlace* taken) {
  char what[200];
  void* reserved = taken == nullptr ? nullptr
                                    : VirtualAlloc(reinterpret_cast<void*>(taken->base),
                                                   taken->size, MEM_RESERVE, PAGE_NOACCESS);
  if (taken != nullptr && reserved == nullptr) return "could not take the preferred base";
  Driver d = load_driver();
  if (d.module == nullptr) return "LoadLibrary failed";
  if (!d.complete()) {
    FreeLibrary(d.module);
    return "an export is missing";
  }
  const bool relocated = reinterpret_cast<uintptr_t>(d.module) != (taken ? taken->base : 0);
  const std::vector<HANDLE> added = new_heaps(heaps_before, rel::process_heaps());

  // 1. The remembered outputs start from zero on every load.
  std::string wrong;
  if (d.crsa(0) != 0) wrong += " analog integer";
  if (bits(d.stdrsad(0)) != 0) wrong += " analog double";
  for (int32_t relay = 0; relay < 4; ++relay)
    if (d.crsb(relay) != 0) wrong += " relay " + std::to_string(relay);

  // 2. Every output written, through the plain, pointer and text forms.
  d.csa(0, 1000 + n);
  d.stdsad(0, n + 0.5);
  for (int32_t relay = 0; relay < 4; ++relay) d.stdsb(relay, 1);
  const double value = n + 0.25;
  d.psad(0, &value);
  d.csadstr("0", "7.5");
  d.csbstr("2", "0");
  if (d.crsa(0) != ((1000 + n) & 0xFFFF) || bits(d.stdrsad(0)) != bits(7.5) ||
      d.crsb(0) != 1 || d.crsb(2) != 0)
    wrong += " (a write did not stick)";

  // 3. Both per-thread forms from this thread and from another at once.
  int form_errors = use_per_thread_forms(d, value);
  Visitor v;
  v.driver = &d;
  v.used = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE th = CreateThread(nullptr, 0, visit, &v, 0, nullptr);
  if (th != nullptr) {
    WaitForSingleObject(v.used, INFINITE);
    form_errors += use_per_thread_forms(d, value);
    WaitForSingleObject(th, INFINITE);
    CloseHandle(th);
  }
  CloseHandle(v.used);
  form_errors += v.wrong;

  // 4. Unloaded, with nothing left: no module, no heap of its own.
  const bool freed = FreeLibrary(d.module);
  if (reserved != nullptr) VirtualFree(reserved, 0, MEM_RELEASE);
  if (!freed) return "FreeLibrary failed";
  if (th == nullptr) return "CreateThread failed";
  if (taken != nullptr && !relocated) return "loaded at its preferred base, which was taken";
  if (!wrong.empty()) return "after loading, not zero:" + wrong;
  if (form_errors != 0) return std::to_string(form_errors) + " wrong per-thread results";
  if (added.size() != 1) {
    std::snprintf(what, sizeof what, "%u heaps created at load, not 1", static_cast<unsigned>(added.size()));
    return what;
  }
  if (GetModuleHandleA(module_name().c_str()) != nullptr) return "still loaded after FreeLibrary";
  if (!same_heaps(rel::process_heaps(), heaps_before)) return "a heap outlived the unload";
  return "";
}

// Every second cycle finds the DLL's preferred base taken.
TEST(LoadCycles, AThousandReloadsStartFromZeroAndLeaveNothing) {
  rel::ExceptionWatch watch;
  const std::vector<HANDLE> heaps = rel::process_heaps();
  const PreferredPlace place = preferred_place();
  ASSERT_NE(place.base, 0u) << "cannot read the headers of " << g_path;
  int failed = 0;
  auto run = [&](int from, int to) {
    for (int n = from; n < to; ++n) {
      const std::string fault = cycle(n, heaps, n % 2 ? &place : nullptr);
      if (!fault.empty() && ++failed <= 10) ADD_FAILURE() << "cycle " << n << ": " << fault;
    }
  };
  // The first cycles fill the loader's and the system's caches.
  run(0, 20);
  const rel::HeapCensus blocks_before = rel::census_of_all_heaps();
  const rel::PrivateMemory memory_before = rel::private_memory();
  const ULONGLONG start = GetTickCount64();
  run(20, 1020);
  const ULONGLONG elapsed = GetTickCount64() - start;
  const rel::HeapCensus blocks_after = rel::census_of_all_heaps();
  const rel::PrivateMemory memory_after = rel::private_memory();
  EXPECT_EQ(failed, 0) << "failed cycles";
  EXPECT_EQ(watch.fp_faults(), 0);
  EXPECT_EQ(blocks_after.blocks, blocks_before.blocks) << "blocks left in the process's heaps";
  char what[80], details[80];
  std::snprintf(what, sizeof what, "1000 load cycles (500 at another base) in %llu ms",
                static_cast<unsigned long long>(elapsed));
  std::snprintf(details, sizeof details, "; heap blocks %ld -> %ld", blocks_before.blocks,
                blocks_after.blocks);
  rel::report_bounded_growth(memory_before, memory_after, what, details);
}

// Unloads the DLL while threads that used its per-thread forms still run;
// on odd rounds a fresh instance is loaded before they end, so that their
// ending reaches an instance in which they never called.
TEST(UnloadWithLiveThreads, ThreadsEndSafelyAfterTheDriverIsGone) {
  rel::ExceptionWatch watch;
  const std::vector<HANDLE> heaps = rel::process_heaps();
  constexpr int kRounds = 40;
  constexpr int kThreads = 8;
  rel::PrivateMemory memory_before;
  rel::HeapCensus blocks_before;
  for (int round = 0; round < kRounds; ++round) {
    if (round == 4) {
      memory_before = rel::private_memory();
      blocks_before = rel::census_of_all_heaps();
    }
    Driver d = load_driver();
    ASSERT_NE(d.module, nullptr) << "round " << round;
    HANDLE leave = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    Visitor visitors[kThreads];
    HANDLE threads[kThreads];
    HANDLE used[kThreads];
    for (int i = 0; i < kThreads; ++i) {
      visitors[i].driver = &d;
      visitors[i].used = used[i] = CreateEventA(nullptr, TRUE, FALSE, nullptr);
      visitors[i].leave = leave;
      threads[i] = CreateThread(nullptr, 0, visit, &visitors[i], 0, nullptr);
      ASSERT_NE(threads[i], nullptr);
    }
    ASSERT_EQ(WaitForMultipleObjects(kThreads, used, TRUE, 60000), WAIT_OBJECT_0);
    ASSERT_TRUE(FreeLibrary(d.module)) << "round " << round;
    EXPECT_EQ(GetModuleHandleA(module_name().c_str()), nullptr) << "round " << round;
    EXPECT_TRUE(same_heaps(rel::process_heaps(), heaps)) << "round " << round << ": heap outlived the unload";

    Driver again;
    HANDLE again_heap = nullptr;
    rel::HeapCensus again_blocks;
    if (round % 2 == 1) {
      again = load_driver();
      ASSERT_NE(again.module, nullptr) << "round " << round;
      EXPECT_EQ(use_per_thread_forms(again, 1.0), 0) << "round " << round;
      const std::vector<HANDLE> added = new_heaps(heaps, rel::process_heaps());
      ASSERT_EQ(added.size(), 1u) << "round " << round;
      again_heap = added[0];
      again_blocks = rel::census_of(again_heap);
    }
    SetEvent(leave);
    EXPECT_EQ(WaitForMultipleObjects(kThreads, threads, TRUE, 60000), WAIT_OBJECT_0);
    for (int i = 0; i < kThreads; ++i) {
      EXPECT_EQ(visitors[i].wrong, 0) << "round " << round << " thread " << i;
      CloseHandle(threads[i]);
      CloseHandle(used[i]);
    }
    CloseHandle(leave);
    if (again.module != nullptr) {
      // The ended threads had no block in this instance: nothing was freed.
      EXPECT_EQ(rel::census_of(again_heap), again_blocks) << "round " << round;
      EXPECT_EQ(use_per_thread_forms(again, 2.0), 0) << "round " << round;
      ASSERT_TRUE(FreeLibrary(again.module));
    }
    EXPECT_TRUE(same_heaps(rel::process_heaps(), heaps)) << "round " << round;
  }
  const rel::PrivateMemory memory_after = rel::private_memory();
  const rel::HeapCensus blocks_after = rel::census_of_all_heaps();
  EXPECT_EQ(watch.fp_faults(), 0);
  EXPECT_EQ(blocks_after.blocks, blocks_before.blocks) << "blocks left in the process's heaps";
  char run[80], details[80];
  std::snprintf(run, sizeof run, "%d unloads under %d live threads", kRounds - 4, kThreads);
  std::snprintf(details, sizeof details, "; heap blocks %ld -> %ld", blocks_before.blocks,
                blocks_after.blocks);
  rel::report_bounded_growth(memory_before, memory_after, run, details);
}

// A host that has used up every TLS slot still loads the driver, and the
// per-thread forms still answer, from a shared block.
TEST(TlsExhausted, TheDriverLoadsAndItsPerThreadFormsAnswer) {
  std::vector<DWORD> slots;
  for (DWORD slot; slots.size() < 10000 && (slot = TlsAlloc()) != TLS_OUT_OF_INDEXES;)
    slots.push_back(slot);
  Driver d = load_driver();
  const bool loaded = d.module != nullptr;
  int wrong = -1;
  if (loaded) {
    wrong = use_per_thread_forms(d, 1.0);
    Visitor v;
    v.driver = &d;
    v.used = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE th = CreateThread(nullptr, 0, visit, &v, 0, nullptr);
    if (th != nullptr) {
      WaitForSingleObject(th, INFINITE);
      CloseHandle(th);
    }
    CloseHandle(v.used);
    wrong += v.wrong;
    FreeLibrary(d.module);
  }
  for (DWORD slot : slots) TlsFree(slot);
  ASSERT_TRUE(loaded) << "LoadLibrary failed with " << slots.size() << " TLS slots taken";
  EXPECT_EQ(wrong, 0);
  std::printf("with all %u TLS slots taken: loaded, per-thread forms answered\n",
              static_cast<unsigned>(slots.size()));
}

}  // namespace

// Runs the tests on the DLL named by the first argument.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc > 1) g_path = argv[1];
  return RUN_ALL_TESTS();
}
