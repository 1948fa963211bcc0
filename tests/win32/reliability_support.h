// Helpers of the reliability tests: a watch for exceptions raised inside
// driver calls, a census of the process's heaps, the process's private
// memory, and texts placed at the very end of committed memory.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace rel {

// ---------------------------------------------------------------------------
// Exceptions raised inside driver calls.

inline LONG g_fp_faults = 0;
// What the calling thread is doing, shown when a fatal exception ends the
// program; set by the single thread that drives the probe.
inline const char* volatile g_current_call = "(no driver call)";

// Tells whether an exception code is a floating-point fault or trap.
inline bool is_fp_fault(DWORD code) {
  switch (code) {
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_STACK_CHECK:
    case EXCEPTION_FLT_UNDERFLOW:
    case 0xC00002B4:  // multiple faults
    case 0xC00002B5:  // multiple traps
      return true;
    default:
      return false;
  }
}

// Tells whether an exception code ends a program that does not handle it.
inline bool is_fatal(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
      return true;
    default:
      return false;
  }
}

// Counts a floating-point fault and lets the faulting instruction run again
// with every exception masked and the pending flags cleared, so that the
// fault shows as a failed check; reports a fatal exception with the call in
// progress before the program ends.
inline LONG CALLBACK watch_exception(EXCEPTION_POINTERS* info) {
  const DWORD code = info->ExceptionRecord->ExceptionCode;
  if (is_fatal(code)) {
    std::fprintf(stderr, "exception %08lx at %p (address %p) during %s\n",
                 static_cast<unsigned long>(code), info->ExceptionRecord->ExceptionAddress,
                 info->ExceptionRecord->NumberParameters > 1
                     ? reinterpret_cast<void*>(info->ExceptionRecord->ExceptionInformation[1])
                     : nullptr,
                 g_current_call);
    std::fflush(stderr);
    return EXCEPTION_CONTINUE_SEARCH;
  }
  if (!is_fp_fault(code)) return EXCEPTION_CONTINUE_SEARCH;
  InterlockedIncrement(&g_fp_faults);
  CONTEXT* c = info->ContextRecord;
  c->FloatSave.ControlWord |= 0x3F;
  c->FloatSave.StatusWord &= ~0x80FFu;
  // The FXSAVE image holds the same words (control at byte 0, status at
  // byte 2); the system may restore the x87 from it instead.
  if ((c->ContextFlags & CONTEXT_EXTENDED_REGISTERS) == CONTEXT_EXTENDED_REGISTERS) {
    WORD words[2];
    std::memcpy(words, c->ExtendedRegisters, sizeof words);
    words[0] |= 0x3F;
    words[1] &= static_cast<WORD>(~0x80FFu);
    std::memcpy(c->ExtendedRegisters, words, sizeof words);
  }
  return EXCEPTION_CONTINUE_EXECUTION;
}

// Watches every thread for exceptions while it lives.
class ExceptionWatch {
 public:
  ExceptionWatch() : handler_(AddVectoredExceptionHandler(1, watch_exception)) {
    InterlockedExchange(&g_fp_faults, 0);
  }
  ~ExceptionWatch() { RemoveVectoredExceptionHandler(handler_); }
  ExceptionWatch(const ExceptionWatch&) = delete;
  ExceptionWatch& operator=(const ExceptionWatch&) = delete;
  // Returns the floating-point faults counted so far.
  LONG fp_faults() const { return InterlockedCompareExchange(&g_fp_faults, 0, 0); }

 private:
  void* handler_;
};

// ---------------------------------------------------------------------------
// Heaps and memory.

// Returns the handles of the process's heaps.
inline std::vector<HANDLE> process_heaps() {
  std::vector<HANDLE> heaps(64);
  for (;;) {
    const DWORD count = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    if (count <= heaps.size()) {
      heaps.resize(count);
      return heaps;
    }
    heaps.resize(count);
  }
}

// The allocated blocks of one heap: how many, and their bytes.
struct HeapCensus {
  long blocks = 0;
  long long bytes = 0;
  bool operator==(const HeapCensus& o) const { return blocks == o.blocks && bytes == o.bytes; }
  bool operator!=(const HeapCensus& o) const { return !(*this == o); }
};

// Walks a heap and counts its allocated blocks.
inline HeapCensus census_of(HANDLE heap) {
  HeapCensus census;
  if (!HeapLock(heap)) return census;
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

// Counts the allocated blocks of every heap of the process.
inline HeapCensus census_of_all_heaps() {
  HeapCensus total;
  for (HANDLE heap : process_heaps()) {
    const HeapCensus c = census_of(heap);
    total.blocks += c.blocks;
    total.bytes += c.bytes;
  }
  return total;
}

// Returns the heap that holds the block at this address, or null.
inline HANDLE heap_holding(const void* address) {
  const auto* p = static_cast<const char*>(address);
  for (HANDLE heap : process_heaps()) {
    if (!HeapLock(heap)) continue;
    PROCESS_HEAP_ENTRY entry = {};
    bool found = false;
    while (!found && HeapWalk(heap, &entry)) {
      const auto* data = static_cast<const char*>(entry.lpData);
      found = (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) && p >= data && p < data + entry.cbData;
    }
    HeapUnlock(heap);
    if (found) return heap;
  }
  return nullptr;
}

// The process's private memory, by two measures: the commit charge that
// GetProcessMemoryInfo reports (PagefileUsage; Wine derives it from the
// resident anonymous memory of the process), and the committed private
// pages found by walking the address space with VirtualQuery.
struct PrivateMemory {
  long long commit_charge = -1;
  long long committed_pages = 0;
};

inline PrivateMemory private_memory() {
  using GetInfo = BOOL(WINAPI*)(HANDLE, PPROCESS_MEMORY_COUNTERS, DWORD);
  static const GetInfo get_info = reinterpret_cast<GetInfo>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "K32GetProcessMemoryInfo"));
  PrivateMemory m;
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  if (get_info != nullptr && get_info(GetCurrentProcess(), &counters, sizeof counters))
    m.commit_charge = static_cast<long long>(counters.PagefileUsage);
  MEMORY_BASIC_INFORMATION region;
  for (const char* p = nullptr; VirtualQuery(p, &region, sizeof region) == sizeof region;) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
      m.committed_pages += static_cast<long long>(region.RegionSize);
    const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
    if (next <= p) break;
    p = next;
  }
  return m;
}

// How far private memory may grow over a run of cycles or threads: a few
// pages of the system's own caches, far below one block per cycle or thread.
constexpr long long kGrowthBound = 256 * 1024;

// The growth of both measures from one figure to a later one.
inline PrivateMemory operator-(const PrivateMemory& after, const PrivateMemory& before) {
  return {after.commit_charge - before.commit_charge, after.committed_pages - before.committed_pages};
}

// Writes both measures and their growth, as "a -> b (+g)".
inline std::string growth_text(const PrivateMemory& before, const PrivateMemory& after) {
  char text[200];
  std::snprintf(text, sizeof text,
                "commit charge %lld -> %lld bytes (%+lld), committed private pages %lld -> %lld "
                "bytes (%+lld)",
                before.commit_charge, after.commit_charge, after.commit_charge - before.commit_charge,
                before.committed_pages, after.committed_pages,
                after.committed_pages - before.committed_pages);
  return text;
}

// Checks that both measures grew by no more than kGrowthBound from one
// figure to a later one, and returns the figures as text for the report.
inline std::string expect_bounded_growth(const PrivateMemory& before,
                                         const PrivateMemory& after) {
  const PrivateMemory growth = after - before;
  const std::string figures = growth_text(before, after);
  EXPECT_LE(growth.commit_charge, kGrowthBound) << figures;
  EXPECT_LE(growth.committed_pages, kGrowthBound) << figures;
  return figures;
}

// ---------------------------------------------------------------------------
// Texts at the end of committed memory.

// A committed page followed by a page that may not be touched, with bytes
// placed so that they end exactly at the boundary: reading one byte past
// them faults.
class PageEnd {
 public:
  PageEnd(const void* bytes, size_t length) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const size_t page = info.dwPageSize;
    base_ = static_cast<char*>(
        VirtualAlloc(nullptr, 2 * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (base_ == nullptr || length > page) return;
    DWORD old = 0;
    VirtualProtect(base_ + page, page, PAGE_NOACCESS, &old);
    data_ = base_ + page - length;
    std::memcpy(data_, bytes, length);
  }
  ~PageEnd() {
    if (base_ != nullptr) VirtualFree(base_, 0, MEM_RELEASE);
  }
  PageEnd(const PageEnd&) = delete;
  PageEnd& operator=(const PageEnd&) = delete;
  // Returns the first placed byte, or null when the pages could not be had.
  const char* data() const { return data_; }

 private:
  char* base_ = nullptr;
  char* data_ = nullptr;
};

}  // namespace rel
