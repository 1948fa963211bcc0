// What only the convention of x86-64 Windows says: one convention for all
// three families, arguments in registers, which the callee leaves in
// place, and the double result in XMM0.
#include <gtest/gtest.h>

#include "host_calls.h"

namespace {

using namespace t;

TEST(Conformance, FamiliesShareOneConventionWithTheResultInXmm0) {
  probe::ArgValues a;
  a.value_bits = bits(2.5);
  for (const char* name : {"sad", "stdsad", "csad"}) {
    const HostResult r = host_call(name, a);
    EXPECT_EQ(r.rsp_moved, 0) << name;
    EXPECT_EQ(x87_depth(r), 0u) << name;
    EXPECT_EQ(r.xmm0, bits(2.5)) << name;
  }
}

}  // namespace
