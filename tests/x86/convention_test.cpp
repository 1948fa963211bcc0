// What only the conventions of 32-bit x86 say: the bytes each family
// pushes and removes, and a real result on the x87 stack.
#include <gtest/gtest.h>

#include "host_calls.h"
#include "x86/probe_calls.h"

namespace {

using namespace t;
using joydrv::ExportInfo;

// Stdcall pushes exactly the bytes its row removes; the register family,
// whose register parameters push nothing, must agree with its layout too.
TEST(Conformance, EveryStackLayoutPushesWhatItsRowRemoves) {
  for (const ExportInfo& e : joydrv::kExports) {
    if (e.family != joydrv::Family::Cdecl) {
      EXPECT_EQ(probe::pushed_bytes(e), e.bytes_removed) << e.name;
    }
  }
}

TEST(Conformance, SadRemovesEightBytesAndReturnsItsDoubleOnTheStack) {
  probe::ArgValues a;
  a.value_bits = bits(2.5);
  const ProbeResult r = probe_export("sad", a);
  EXPECT_EQ(r.bytes_removed, 8);
  EXPECT_EQ(r.x87_depth, 1u);
  EXPECT_EQ(st0(r), ext_of_double(bits(2.5)));
}

}  // namespace
