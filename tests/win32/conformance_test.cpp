// Every export called through the assembly probe exactly as a host of its
// convention calls it: the stack pointer, the callee-saved registers and the
// x87 stack must be as the convention says.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dll_fixture.h"
#include "probe_calls.h"
#include "typed_calls.h"

namespace {

using namespace t;
using joydrv::ExportInfo;

// Ordinary arguments for every parameter of every layout.
probe::ArgValues ordinary_args() {
  static const double kValue = 1.5;
  probe::ArgValues a;
  a.channel = 0;
  a.value = 1;
  a.channel_bits = bits(0.0);
  a.value_bits = bits(1.5);
  a.single_bits = bits(1.5f);
  a.pointer = &kValue;
  a.text = "0";
  a.value_text = "1";
  return a;
}

// Checks one probed call against the convention of its row.
void expect_convention(const ExportInfo& e, const ProbeResult& r, uint16_t control_word,
                       const char* label) {
  const int expected_removed = e.family == joydrv::Family::Cdecl ? 0 : e.bytes_removed;
  EXPECT_EQ(r.bytes_removed, expected_removed) << e.name << " " << label;
  EXPECT_EQ(r.ebx, kProbeEbx) << e.name << " " << label << ": EBX";
  EXPECT_EQ(r.esi, kProbeEsi) << e.name << " " << label << ": ESI";
  EXPECT_EQ(r.edi, kProbeEdi) << e.name << " " << label << ": EDI";
  EXPECT_EQ(r.ebp, kProbeEbp) << e.name << " " << label << ": EBP";
  EXPECT_EQ(r.x87_depth, joydrv::returns_real(e) ? 1u : 0u) << e.name << " " << label;
  EXPECT_EQ(r.control_word_after & 0xFFFF, control_word) << e.name << " " << label;
  if (!joydrv::returns_real(e)) {
    EXPECT_NE(r.eax, 0u) << e.name << " " << label << ": null address"
                         << (e.result == joydrv::Result::Int ? " (or zero)" : "");
  }
}

TEST(Conformance, EveryExportKeepsItsConvention) {
  int checked = 0;
  for (const ExportInfo& e : joydrv::kExports) {
    const void* f = dll::symbol(e.name);
    ASSERT_NE(f, nullptr) << e.name << " is not exported";
    // Stdcall pushes exactly bytes_removed; the other families must agree
    // with their layout too.
    if (e.family != joydrv::Family::Cdecl) {
      EXPECT_EQ(probe::pushed_bytes(e), e.bytes_removed) << e.name;
    }
    for (uint16_t cw : {kCw64, kCw53, kCw24}) {
      ProbeResult r = probe_row(e, f, ordinary_args(), cw);
      if (e.result == joydrv::Result::Int) r.eax |= 1;  // 0 is a fine integer
      expect_convention(e, r, cw, "ordinary arguments");
    }
    ++checked;
  }
  EXPECT_EQ(checked, 111);
}

// Returns what a typed call gave as the probe records it, so that one
// description serves both.
ProbeResult as_probed(const ExportInfo& e, const TypedResult& typed) {
  ProbeResult r = {};
  if (e.result == joydrv::Result::Int) {
    r.eax = static_cast<uint32_t>(typed.integer);
  } else if (joydrv::returns_real(e)) {
    r.x87_depth = 1;
    std::memcpy(r.st0, ext_of_double(typed.real_bits).data(), 10);
  } else {
    r.eax = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(typed.address));
  }
  return r;
}

// The function-pointer types that the export table gives each row call the
// export as the probe lays out its host's call: from the same arguments
// the same result, address and content.
TEST(Conformance, TypedCallsAgreeWithTheProbe) {
  for (const ExportInfo& e : joydrv::kExports) {
    const void* f = dll::symbol(e.name);
    ASSERT_NE(f, nullptr) << e.name << " is not exported";
    const std::string probed = result_of(e, probe_row(e, f, ordinary_args(), kCw53));
    const std::string typed = result_of(e, as_probed(e, call_typed(e, f, ordinary_args())));
    EXPECT_EQ(typed, probed) << e.name;
  }
}

TEST(Conformance, SadRemovesEightBytesAndReturnsItsDoubleOnTheStack) {
  probe::ArgValues a = ordinary_args();
  a.value_bits = bits(2.5);
  const ProbeResult r = dll::probe_export("sad", a);
  EXPECT_EQ(r.bytes_removed, 8);
  EXPECT_EQ(r.x87_depth, 1u);
  EXPECT_EQ(st0(r), ext_of_double(bits(2.5)));
}

// The double memory holds what was passed bit for bit, signalling NaNs
// included, and gives it back on the x87 stack without quietening it.
TEST(Conformance, DoubleMemoryKeepsEveryBitPattern) {
  const uint64_t patterns[] = {0x7FF8000000000001ull, 0xFFF4000000000123ull,
                               0x0000000000000001ull, 0x8000000000000000ull,
                               0x7FF0000000000000ull, 0x800FFFFFFFFFFFFFull};
  for (uint64_t p : patterns) {
    probe::ArgValues a = ordinary_args();
    a.value_bits = p;
    for (const char* setter : {"sad", "stdsad", "csad"}) {
      const ProbeResult set = dll::probe_export(setter, a);
      EXPECT_EQ(st0(set), ext_of_double(p)) << setter << " " << std::hex << p;
      for (const char* getter : {"rsad", "stdrsad", "crsad"}) {
        const ProbeResult got = dll::probe_export(getter, a);
        EXPECT_EQ(st0(got), ext_of_double(p)) << setter << "/" << getter << " "
                                              << std::hex << p;
      }
    }
  }
}

// The axis quotient is exact whatever precision the caller's x87 uses.
TEST(Conformance, AxisQuotientIsExactUnderEveryPrecisionControl) {
  struct Row { uint32_t field; double expected; };
  for (const Row r : {Row{4294967295u, 16777215.99609375}, {32767, 127.99609375}}) {
    FakeJoyState s = {};
    s.axes[0] = r.field;
    dll::set_joystick(s);
    for (uint16_t cw : {kCw24, kCw53, kCw64}) {
      for (const char* name : {"ead", "stdead", "cead", "eadouble"}) {
        const ProbeResult p = dll::probe_export(name, ordinary_args(), cw);
        EXPECT_EQ(st0(p), ext_of_double(bits(r.expected)))
            << name << " field " << r.field << " cw " << std::hex << cw;
      }
    }
  }
}

}  // namespace
