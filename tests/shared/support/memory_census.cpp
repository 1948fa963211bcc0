/*
 * Counts the allocated blocks of the process's heaps, finds the heap that owns an address, and
 * measures private memory for a comparison before and after a run. The heap walks start from a
 * fresh list of handles and hold the lock of one heap at a time. The memory figures come from two
 * independent sources, and the growth check holds each of them to the same bound.
 */
#include "memory_census.h"

#include <gtest/gtest.h>
#include <psapi.h>

#include <cstdio>

namespace rel {

std::vector<HANDLE> process_heaps() {
  std::vector<HANDLE> heaps(64);
  for (;;) {
    const DWORD count = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    // The count returned is the number of heaps even when the list is too short: with 70 heaps the
    // first call returns 70, the list grows to 70 and the call is repeated.
    if (count <= heaps.size()) {
      heaps.resize(count);
      return heaps;
    }
    heaps.resize(count);
  }
}

HeapCensus census_of(HANDLE heap) {
  HeapCensus census;
  // The lock keeps other threads from changing the heap during the walk; a heap that cannot be
  // locked counts as empty.
  if (!HeapLock(heap)) return census;
  // HeapWalk begins at the first entry only when lpData is null, hence the zeroed entry.
  PROCESS_HEAP_ENTRY entry = {};
  while (HeapWalk(heap, &entry)) {
    if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) {
      ++census.blocks;
      census.bytes += entry.cbData;
    }
  }
  HeapUnlock(heap);
  return census;
}

HeapCensus census_of_all_heaps() {
  HeapCensus total;
  for (HANDLE heap : process_heaps()) {
    const HeapCensus c = census_of(heap);
    total.blocks += c.blocks;
    total.bytes += c.bytes;
  }
  return total;
}

HANDLE heap_holding(const void* address) {
  const auto* p = static_cast<const char*>(address);
  for (HANDLE heap : process_heaps()) {
    if (!HeapLock(heap)) continue;
    PROCESS_HEAP_ENTRY entry = {};
    bool found = false;
    while (!found && HeapWalk(heap, &entry)) {
      const auto* data = static_cast<const char*>(entry.lpData);
      // An address inside a block matches too, but the one just past its end does not.
      found = (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) && p >= data && p < data + entry.cbData;
    }
    // A find ends the loop instead of returning there, so that the lock is released on both paths.
    HeapUnlock(heap);
    if (found) return heap;
  }
  return nullptr;
}

PrivateMemory private_memory() {
  using GetInfo = BOOL(WINAPI*)(HANDLE, PPROCESS_MEMORY_COUNTERS, DWORD);
  static const GetInfo get_info = reinterpret_cast<GetInfo>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "K32GetProcessMemoryInfo")));
  PrivateMemory m;
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  // Without the function or its answer, commit_charge stays -1, which report_bounded_growth
  // refuses as a first figure.
  if (get_info != nullptr && get_info(GetCurrentProcess(), &counters, sizeof counters))
    m.commit_charge = static_cast<long long>(counters.PagefileUsage);
  MEMORY_BASIC_INFORMATION region;
  for (const char* p = nullptr; VirtualQuery(p, &region, sizeof region) == sizeof region;) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
      m.committed_pages += static_cast<long long>(region.RegionSize);
    const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
    // Stops if the address wraps round at the top of the address space, which would start the walk
    // again.
    if (next <= p) break;
    p = next;
  }
  return m;
}

void report_bounded_growth(const PrivateMemory& before, const PrivateMemory& after,
                           const std::string& run, const std::string& details, const char* file,
                           int line) {
  const testing::ScopedTrace trace(file, line, run);
  ASSERT_GE(before.commit_charge, 0) << "no commit charge figure";
  const long long charge = after.commit_charge - before.commit_charge;
  const long long pages = after.committed_pages - before.committed_pages;
  char figures[200];
  std::snprintf(figures, sizeof figures,
                "commit charge %lld -> %lld bytes (%+lld), committed private pages %lld -> %lld "
                "bytes (%+lld)",
                before.commit_charge, after.commit_charge, charge, before.committed_pages,
                after.committed_pages, pages);
  EXPECT_LE(charge, kGrowthBound) << figures;
  EXPECT_LE(pages, kGrowthBound) << figures;
  std::printf("%s: %s%s\n", run.c_str(), figures, details.c_str());
  testing::Test::RecordProperty("commit_charge_growth", static_cast<int>(charge));
  testing::Test::RecordProperty("committed_pages_growth", static_cast<int>(pages));
}

}  // namespace rel
