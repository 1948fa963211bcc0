// Exceptions raised inside the driver reach the host's handlers through it.
// A text argument in a page that may not be touched (no access, or a guard
// page) makes the driver's read of it fault inside the driver. A vectored
// handler of the host sees the fault first, at an address inside the
// driver's image, and passes it on; the structured handler of the host's
// own frame (guarded_call) catches it; and the driver works as before in
// the same thread afterwards. On x86-64 the system reaches that handler
// only by unwinding the driver's frames through their unwind data, and the
// unwind gives back the callee-saved registers the call was made with; on
// 32-bit x86 it walks the thread's chain of registration records, which
// the driver leaves alone.
//
//   unwind_test DRIVER.dll [gtest options]
//   unwind_test --without-unwind-data DRIVER.dll COPY.dll   (a driver with
//                                                           unwind data)
//
// The second form writes a copy of the driver whose exception directory is
// empty, the driver the first form must fail on (the negative control).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bits.h"
#include "dll_fixture.h"
#include "guarded_call.h"

namespace {

// What the host's handlers saw of the last exception, and in which order.
struct Seen {
  long order = 0;  // handler calls so far
  long vectored_at = 0, filtered_at = 0;
  DWORD vectored_code = 0, filtered_code = 0;
  const void* vectored_address = nullptr;
  ULONG_PTR accessed = 0;  // the address the faulting read touched
};
Seen g_seen;

// Ends the program with words: the system could not unwind from the fault
// to the host's handler.
[[noreturn]] void not_unwound(const char* what, const EXCEPTION_RECORD* r) {
  std::fprintf(stderr,
               "unwind_test: %s exception %08lx at %p: the system could not unwind through the "
               "driver to the host's structured handler\n",
               what, static_cast<unsigned long>(r->ExceptionCode), r->ExceptionAddress);
  std::fflush(stderr);
  ExitProcess(3);
}

// Records the exception as the first handler to see it, and passes it on.
// A second exception before the frame's filter has run was raised by the
// dispatch itself, lost in frames it could not unwind.
LONG CALLBACK vectored(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD* r = info->ExceptionRecord;
  if (g_seen.vectored_at != 0 && g_seen.filtered_at == 0) not_unwound("a second", r);
  g_seen.vectored_at = ++g_seen.order;
  g_seen.vectored_code = r->ExceptionCode;
  g_seen.vectored_address = r->ExceptionAddress;
  if (r->NumberParameters > 1) g_seen.accessed = r->ExceptionInformation[1];
  return EXCEPTION_CONTINUE_SEARCH;
}

// Ends the program with words when no handler of the host's frame was
// reached.
LONG WINAPI not_caught(EXCEPTION_POINTERS* info) {
  not_unwound("an unhandled", info->ExceptionRecord);
}

}  // namespace

// Records an exception that reached the handler of guarded_call's frame.
void guarded_caught(DWORD code) {
  g_seen.filtered_at = ++g_seen.order;
  g_seen.filtered_code = code;
}

namespace {

using t::bits;

// One page that may not be read, as a protection gives it.
class Untouchable {
 public:
  explicit Untouchable(DWORD protection)
      : page_(VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT, protection)) {}
  ~Untouchable() {
    if (page_ != nullptr) VirtualFree(page_, 0, MEM_RELEASE);
  }
  Untouchable(const Untouchable&) = delete;
  Untouchable& operator=(const Untouchable&) = delete;
  const char* text() const { return static_cast<const char*>(page_); }

 private:
  void* page_;
};

// Tells whether an address lies in the driver's image.
bool in_driver(const void* address) {
  const auto* base = reinterpret_cast<const char*>(dll::module());
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
      base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const auto* p = static_cast<const char*>(address);
  return p >= base && p < base + nt->OptionalHeader.SizeOfImage;
}

uintptr_t arg(const char* text) { return reinterpret_cast<uintptr_t>(text); }

TEST(Unwind, AFaultInsideTheDriverReachesTheHostsHandlersAndTheDriverCarriesOn) {
  auto stdeadstr = JOY_FN(stdeadstr);
  auto csadstr = JOY_FN(csadstr);
  auto rsad = JOY_FN(rsad);
  auto pead = JOY_FN(pead);
  FakeJoyState joystick = {};
  joystick.axes[2] = 512;  // 2.0
  dll::set_joystick(joystick);
  // What the thread's storage holds before any fault.
  const char* const text = stdeadstr("2");
  const double* const cell = pead(2);
  ASSERT_NE(text, nullptr);
  ASSERT_NE(cell, nullptr);

  // The untouchable text as the channel, or as the value after a good
  // channel text.
  struct Case {
    const char* name;
    bool as_value;
    DWORD protection;
    DWORD code;
  };
  const Case cases[] = {
      {"stdeadstr", false, PAGE_NOACCESS, EXCEPTION_ACCESS_VIOLATION},
      {"stdeadstr", false, PAGE_READONLY | PAGE_GUARD, STATUS_GUARD_PAGE_VIOLATION},
      {"ceadstr", false, PAGE_NOACCESS, EXCEPTION_ACCESS_VIOLATION},
      {"cneadstr", false, PAGE_READONLY | PAGE_GUARD, STATUS_GUARD_PAGE_VIOLATION},
      {"csadstr", true, PAGE_NOACCESS, EXCEPTION_ACCESS_VIOLATION},
      {"stdsbstr", true, PAGE_READONLY | PAGE_GUARD, STATUS_GUARD_PAGE_VIOLATION},
  };
  void* const handler = AddVectoredExceptionHandler(1, vectored);
  ASSERT_NE(handler, nullptr);
  for (const Case& c : cases) {
    const std::string label = std::string(c.name) +
                              (c.protection & PAGE_GUARD ? " (guard page)" : " (no access)");
    const Untouchable page(c.protection);
    ASSERT_NE(page.text(), nullptr) << label;
    csadstr("0", "1.25");
    g_seen = Seen{};
    uintptr_t result = 0;
    const int got = guarded_call(dll::symbol(c.name), arg(c.as_value ? "0" : page.text()),
                                 arg(c.as_value ? page.text() : nullptr), &result);
    EXPECT_NE(got, 0) << label << ": returned without a fault";
    EXPECT_EQ(got & 1, 1) << label << ": not caught";
    // Only a frame reached by unwinding (x86-64) can tell, and sets bit 2.
    EXPECT_EQ(got & 2, 0) << label << ": the unwind did not give back the callee-saved registers";
    EXPECT_EQ(g_seen.vectored_at, 1) << label << ": the vectored handler was not first";
    EXPECT_EQ(g_seen.filtered_at, 2) << label << ": the frame's filter did not come next";
    EXPECT_EQ(g_seen.vectored_code, c.code) << label;
    EXPECT_EQ(g_seen.filtered_code, c.code) << label;
    EXPECT_TRUE(in_driver(g_seen.vectored_address))
        << label << ": raised at " << g_seen.vectored_address << ", outside the driver";
    EXPECT_EQ(g_seen.accessed, arg(page.text())) << label << ": the faulting read";
    // The abandoned call wrote nothing, and the thread's storage is intact.
    EXPECT_EQ(bits(rsad(0)), bits(1.25)) << label;
    EXPECT_EQ(stdeadstr("2"), text) << label;
    EXPECT_STREQ(text, " 2.00000000000000E+000") << label;
    EXPECT_EQ(pead(2), cell) << label;
    EXPECT_EQ(bits(*cell), bits(2.0)) << label;
  }
  RemoveVectoredExceptionHandler(handler);
  // A good call through the same frame returns normally.
  uintptr_t result = 0;
  EXPECT_EQ(guarded_call(dll::symbol("stdeadstr"), arg("2"), 0, &result), 0);
  EXPECT_EQ(reinterpret_cast<const char*>(result), text);
  csadstr("0", "0");
}

// Writes a copy of the driver whose exception directory, where the system
// finds the unwind data, is empty; returns 0 on success, 2 when the driver
// has no such directory (32-bit x86) or a file cannot be read or written.
int write_without_unwind_data(const char* from, const char* to) {
  FILE* in = std::fopen(from, "rb");
  if (in == nullptr) return 2;
  std::vector<char> image;
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
    image.insert(image.end(), buffer, buffer + n);
  std::fclose(in);
  if (image.size() < sizeof(IMAGE_DOS_HEADER)) return 2;
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
  if (image.size() < dos->e_lfanew + sizeof(IMAGE_NT_HEADERS)) return 2;
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(image.data() + dos->e_lfanew);
  IMAGE_DATA_DIRECTORY& d = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXCEPTION];
  if (d.Size == 0) return 2;
  d.VirtualAddress = 0;
  d.Size = 0;
  nt->OptionalHeader.CheckSum = 0;
  FILE* out = std::fopen(to, "wb");
  if (out == nullptr) return 2;
  const bool written = std::fwrite(image.data(), 1, image.size(), out) == image.size();
  return std::fclose(out) == 0 && written ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--without-unwind-data") == 0) {
    const int status = write_without_unwind_data(argv[2], argv[3]);
    if (status != 0) std::fprintf(stderr, "unwind_test: cannot copy %s to %s\n", argv[2], argv[3]);
    return status;
  }
  testing::InitGoogleTest(&argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: unwind_test DRIVER.dll [gtest options]\n");
    return 2;
  }
  const std::string fault = dll::load(argv[1]);
  if (!fault.empty()) {
    std::fprintf(stderr, "%s\n", fault.c_str());
    return 2;
  }
  SetUnhandledExceptionFilter(not_caught);
  return RUN_ALL_TESTS();
}
