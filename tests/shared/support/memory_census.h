// A census of the process's heaps and of its private memory, and the check
// that private memory stays bounded over a run of cycles or threads.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace rel {

// Returns the handles of the process's heaps.
std::vector<HANDLE> process_heaps();

// The allocated blocks of one heap: how many, and their bytes.
struct HeapCensus {
  long blocks = 0;
  long long bytes = 0;
  bool operator==(const HeapCensus& o) const { return blocks == o.blocks && bytes == o.bytes; }
  bool operator!=(const HeapCensus& o) const { return !(*this == o); }
};

// Walks a heap and counts its allocated blocks.
HeapCensus census_of(HANDLE heap);

// Counts the allocated blocks of every heap of the process.
HeapCensus census_of_all_heaps();

// Returns the heap that holds the block at this address, or null.
HANDLE heap_holding(const void* address);

// The process's private memory, by two measures: the commit charge that
// GetProcessMemoryInfo reports (PagefileUsage; Wine derives it from the
// resident anonymous memory of the process), and the committed private
// pages found by walking the address space with VirtualQuery.
struct PrivateMemory {
  long long commit_charge = -1;
  long long committed_pages = 0;
};

PrivateMemory private_memory();

// How far private memory may grow over a run of cycles or threads: a few
// pages of the system's own caches, far below one block per cycle or thread.
constexpr long long kGrowthBound = 256 * 1024;

// Checks that the commit charge was measured and that both measures grew
// by no more than kGrowthBound from one figure to a later one, failing at
// the caller's line with the run named; prints "<run>: <figures><details>"
// and records both growths as the test's properties.
void report_bounded_growth(const PrivateMemory& before, const PrivateMemory& after,
                           const std::string& run, const std::string& details,
                           const char* file = __builtin_FILE(), int line = __builtin_LINE());

}  // namespace rel
