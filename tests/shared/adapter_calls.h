// What the adapter tests share (forwarders_test.cpp, all_double_forms_test.cpp,
// single_forms_test.cpp, pointer_forms_test.cpp): calls of exports by
// name in a floating-point state, their results described so that value
// forms compare, the remembered double, a joystick whose channels all
// differ, and the fixture that puts the outputs back after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host_calls.h"

namespace adapter_tests {

using namespace t;
using joydrv::ExportInfo;
using joydrv::Form;
using joydrv::Result;
using probe::ArgValues;

// Calls and their results.

// Returns the export table row of a name; fails at the caller's line if
// there is none.
inline const ExportInfo& row_of(const char* name, const char* file = __builtin_FILE(),
                         int line = __builtin_LINE()) {
  const ExportInfo* e = joydrv::find_export(name);
  if (e == nullptr) {
    ADD_FAILURE_AT(file, line) << name << " is not in the export table";
    return joydrv::kExports[0];
  }
  return *e;
}

// Calls an export through the probe as a host of its family would, in the
// given floating-point state.
inline HostResult call(const ExportInfo& e, const ArgValues& a, const FpState& s = default_state()) {
  return host_call(e, a, s);
}

// The result of a probed call, comparable across value forms: an integer
// result as the real form of the double of the same value, a real result
// by the bits its register held (the x87 stack's 80 bits, or XMM0), a
// library text by address and content.
inline std::string describe(const ExportInfo& e, const HostResult& r) {
  switch (e.result) {
    case Result::Int:
      return real_text(
          real_of_double(bits(static_cast<double>(static_cast<int32_t>(result_word(r))))));
    case Result::Dbl:
    case Result::Sgl:
      return seen_real(e, r);
    case Result::Name: {
      const char* text = reinterpret_cast<const char*>(result_word(r));
      char line[96];
      std::snprintf(line, sizeof line, "name %p \"%s\"", static_cast<const void*>(text),
                    text ? text : "(null)");
      return line;
    }
    default:
      return "unexpected result kind of " + std::string(e.name);
  }
}

inline std::string single_text(uint32_t b) { return real_text(real_of_single(b)); }
inline std::string double_text(uint64_t b) { return real_text(real_of_double(b)); }

// Sets the remembered double bit for bit through the core operation.
inline void remember(uint64_t value) {
  ArgValues a;
  a.value_bits = value;
  call(row_of("sad"), a);
}

// Reads the remembered double back through the core operation, as bits.
inline std::string remembered() { return describe(row_of("rsad"), call(row_of("rsad"), ArgValues{})); }

// Each axis and the hat hold a different field, odd buttons released.
inline FakeJoyState distinct_joystick() {
  FakeJoyState s = {};
  for (int i = 0; i < 7; ++i) s.axes[i] = 1000u * (i + 1) + 3u * i;
  s.buttons = 0x0155;
  return s;
}

constexpr uint64_t kSignallingNan = 0x7FF4000000000001ull;

// Puts the remembered outputs back to zero, as at load, after each test:
// they are shared by the whole program, and other tests start from zero.
class OutputsRestored : public testing::Test {
 protected:
  void TearDown() override {
    JOY_FN(sa)(0, 0);
    JOY_FN(sad)(0, 0.0);
    for (int32_t relay = 0; relay < 4; ++relay) JOY_FN(sb)(relay, 0);
  }
};
using Forwarders = OutputsRestored;
using Families = OutputsRestored;
using AllDoubleForms = OutputsRestored;
using SingleForms = OutputsRestored;
using PointerForms = OutputsRestored;

}  // namespace adapter_tests
