// Every export called through the assembly probe exactly as a host of its
// ABI and convention calls it: the stack pointer, the callee-saved registers,
// the x87 stack and the floating-point state must be as the convention
// says, and the results as a typed call of the header's declarations gives.
// What only one ABI's convention says is tested in tests/<abi>/
// convention_test.cpp.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host_calls.h"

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

TEST(Conformance, EveryExportKeepsItsConvention) {
  int checked = 0;
  for (const ExportInfo& e : joydrv::kExports) {
    const void* f = dll::symbol(e.name);
    ASSERT_NE(f, nullptr) << e.name << " is not exported";
    for (const FpState& s : precision_states()) {
      const HostResult r = host_call(e, ordinary_args(), s);
      EXPECT_EQ(convention_fault(e, r, s), "") << e.name << " ordinary arguments, " << s.label();
      // 0 is a fine integer; an address must not be null.
      if (!joydrv::returns_real(e) && e.result != joydrv::Result::Int) {
        EXPECT_NE(result_word(r), 0u) << e.name << " ordinary arguments: null address";
      }
    }
    ++checked;
  }
  EXPECT_EQ(checked, joydrv::kExportCount);
}

// The function-pointer types that the export table gives each row call the
// export as the probe lays out its host's call: from the same arguments
// the same result, address and content.
TEST(Conformance, TypedCallsAgreeWithTheProbe) {
  for (const ExportInfo& e : joydrv::kExports) {
    const void* f = dll::symbol(e.name);
    ASSERT_NE(f, nullptr) << e.name << " is not exported";
    const std::string probed = seen(e, host_call(e, ordinary_args(), reference_state(0)));
    const std::string typed = seen(e, as_probed(e, call_typed(e, f, ordinary_args())));
    EXPECT_EQ(typed, probed) << e.name;
  }
}

// The double memory holds what was passed bit for bit, signalling NaNs
// included, and gives it back in the result register (the x87 stack or
// XMM0) without quietening it.
TEST(Conformance, DoubleMemoryKeepsEveryBitPattern) {
  const uint64_t patterns[] = {0x7FF8000000000001ull, 0xFFF4000000000123ull,
                               0x0000000000000001ull, 0x8000000000000000ull,
                               0x7FF0000000000000ull, 0x800FFFFFFFFFFFFFull};
  for (uint64_t p : patterns) {
    probe::ArgValues a = ordinary_args();
    a.value_bits = p;
    for (const char* setter : {"sad", "stdsad", "csad"}) {
      const HostResult set = host_call(setter, a);
      EXPECT_EQ(real_result(*joydrv::find_export(setter), set), real_of_double(p))
          << setter << " " << std::hex << p;
      for (const char* getter : {"rsad", "stdrsad", "crsad"}) {
        const HostResult got = host_call(getter, a);
        EXPECT_EQ(real_result(*joydrv::find_export(getter), got), real_of_double(p))
            << setter << "/" << getter << " " << std::hex << p;
      }
    }
  }
}

// The axis quotient is exact whatever precision the caller's x87 uses (on
// x86-64, which the driver ignores).
TEST(Conformance, AxisQuotientIsExactUnderEveryPrecisionControl) {
  struct Row { uint32_t field; double expected; };
  for (const Row r : {Row{4294967295u, 16777215.99609375}, {32767, 127.99609375}}) {
    FakeJoyState s = {};
    s.axes[0] = r.field;
    dll::set_joystick(s);
    for (const FpState& s : precision_states()) {
      for (const char* name : {"ead", "stdead", "cead", "eadouble"}) {
        const HostResult p = host_call(name, ordinary_args(), s);
        EXPECT_EQ(real_result(*joydrv::find_export(name), p), real_of_double(bits(r.expected)))
            << name << " field " << r.field << " " << s.label();
      }
    }
  }
}

}  // namespace
