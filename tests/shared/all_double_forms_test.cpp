// The all-double forms against their core operations, under each rounding
// mode of the host (the x87 control word, on x86-64 MXCSR) and with the
// floating-point exceptions a host may unmask.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

#include "adapter_calls.h"

namespace {

using namespace adapter_tests;

struct ChannelRow {
  const char* label;
  uint64_t channel;     // the double given as channel
  int32_t integer[4];   // the channel number it names, by rounding mode
};

// Checks every all-double form, in each rounding mode and with exceptions
// masked and unmasked, against its core operation on the channel number
// the row expects: same result, same queries, no fault.
void expect_all_double_forms_follow(const ChannelRow* rows, size_t count) {
  dll::set_joystick(distinct_joystick());
  for (size_t i = 0; i < count; ++i) {
    const ChannelRow& row = rows[i];
    for_each_fp_state(rounding_and_mask_states(), [&](const FpState& s) {
      for (const ExportInfo& e : joydrv::kExports) {
        if (e.form != Form::AllDouble) continue;
        const ExportInfo& core = joydrv::core_export(e.core_op);
        ArgValues a;
        a.channel_bits = row.channel;
        a.channel = row.integer[s.rounding];
        // The sa forms pass their value on untouched, a signalling NaN
        // included; the sb forms turn 1.0 into 1.
        a.value_bits = e.core_op == joydrv::CoreOp::sad ? kSignallingNan : bits(1.0);
        a.value = 1;
        char label[160];
        std::snprintf(label, sizeof label, "%s(%s) vs %s(%d)", e.name, row.label, core.name,
                      row.integer[s.rounding]);
        dll::joystick_counts(true);
        const std::string got = describe(e, call(e, a, s));
        const FakeJoyCounts adapted = dll::joystick_counts();
        const std::string want = describe(core, call(core, a));
        const FakeJoyCounts direct = dll::joystick_counts();
        EXPECT_EQ(got, want) << label;
        EXPECT_EQ(adapted.extended, direct.extended) << label << ": extended queries";
        EXPECT_EQ(adapted.basic, direct.basic) << label << ": basic queries";
      }
    });
  }
}

TEST_F(AllDoubleForms, ChannelIsTheIntegerStoreUnderTheCallersRounding) {
  const ChannelRow rows[] = {
      {"2.5", bits(2.5), {2, 2, 3, 2}},
      {"3.5", bits(3.5), {4, 3, 4, 3}},
      {"-0.5", bits(-0.5), {0, -1, 0, 0}},
      {"1.5", bits(1.5), {2, 1, 2, 1}},
      {"-1.5", bits(-1.5), {-2, -2, -1, -1}},
      {"6.4", bits(6.4), {6, 6, 7, 6}},
      {"6.6 (channel 7 under nearest)", bits(6.6), {7, 6, 7, 6}},
      {"9.0", bits(9.0), {9, 9, 9, 9}},
      {"-0.0", 0x8000000000000000ull, {0, 0, 0, 0}},
      {"smallest subnormal", 0x0000000000000001ull, {0, 0, 1, 0}},
      {"-smallest subnormal", 0x8000000000000001ull, {0, -1, 0, 0}},
      {"2^32", bits(4294967296.0), {0, 0, 0, 0}},
      {"2^32 + 1", bits(4294967297.0), {1, 1, 1, 1}},
      {"2^32 + 0.5", bits(4294967296.5), {0, 0, 1, 0}},
      {"2^31", bits(2147483648.0), {INT_MIN, INT_MIN, INT_MIN, INT_MIN}},
      {"-(2^32 + 1)", bits(-4294967297.0), {-1, -1, -1, -1}},
      {"-2^63, the one integer store at the edge", 0xC3E0000000000000ull, {0, 0, 0, 0}},
      {"2^63 - 1024", 0x43DFFFFFFFFFFFFFull, {-1024, -1024, -1024, -1024}},
  };
  expect_all_double_forms_follow(rows, sizeof rows / sizeof rows[0]);
}

// Doubles without a 64-bit integer value never reach the integer store,
// whose invalid-operation fault the host may have unmasked: they name no
// channel and get the core operation's out-of-range reply.
TEST_F(AllDoubleForms, ChannelsWithoutAnIntegerValueGetTheReplyWithoutAFault) {
  constexpr int32_t kNone = INT_MIN;
  const ChannelRow rows[] = {
      {"quiet NaN", 0x7FF8000000000000ull, {kNone, kNone, kNone, kNone}},
      {"signalling NaN", 0x7FF4000000000000ull, {kNone, kNone, kNone, kNone}},
      {"negative NaN", 0xFFF8000000000001ull, {kNone, kNone, kNone, kNone}},
      {"+infinity", 0x7FF0000000000000ull, {kNone, kNone, kNone, kNone}},
      {"-infinity", 0xFFF0000000000000ull, {kNone, kNone, kNone, kNone}},
      {"2^63", 0x43E0000000000000ull, {kNone, kNone, kNone, kNone}},
      {"below -2^63", 0xC3E0000000000001ull, {kNone, kNone, kNone, kNone}},
      {"1e300", bits(1e300), {kNone, kNone, kNone, kNone}},
      {"-1e300", bits(-1e300), {kNone, kNone, kNone, kNone}},
  };
  expect_all_double_forms_follow(rows, sizeof rows / sizeof rows[0]);
}

TEST_F(AllDoubleForms, SbValueIsConvertedByTheSameRule) {
  struct Row { const char* label; uint64_t value; int32_t integer[4]; };
  const Row rows[] = {
      {"1.4", bits(1.4), {1, 1, 2, 1}},
      {"0.5", bits(0.5), {0, 0, 1, 0}},
      {"1.5", bits(1.5), {2, 1, 2, 1}},
      {"0.9", bits(0.9), {1, 0, 1, 0}},
      {"-0.5", bits(-0.5), {0, -1, 0, 0}},
      {"2^32 + 1", bits(4294967297.0), {1, 1, 1, 1}},
      // Without an integer value the value counts as 0.
      {"NaN", 0x7FF8000000000000ull, {0, 0, 0, 0}},
      {"-infinity", 0xFFF0000000000000ull, {0, 0, 0, 0}},
      {"2^63", 0x43E0000000000000ull, {0, 0, 0, 0}},
      {"1e300", bits(1e300), {0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    for (const char* name : {"sbdouble", "stdsbdouble", "csbdouble"}) {
      const std::string label = std::string(name) + "(2.0, " + row.label + ")";
      for_each_fp_state(rounding_and_mask_states(), [&](const FpState& s) {
        const int32_t expected = row.integer[s.rounding];
        // Relay 2 starts in the state the call must change, if any.
        ArgValues before;
        before.channel = 2;
        before.value = expected == 1 ? 0 : 1;
        call(row_of("sb"), before);
        ArgValues a;
        a.channel_bits = bits(2.0);
        a.value_bits = row.value;
        const std::string got = describe(row_of(name), call(row_of(name), a, s));
        EXPECT_EQ(got, double_text(bits(static_cast<double>(expected)))) << label;
        ArgValues relay;
        relay.channel = 2;
        EXPECT_EQ(static_cast<int32_t>(result_word(call(row_of("rsb"), relay))),
                  expected == 1 ? 1 : 0)
            << label << ": relay 2";
      });
    }
  }
}

}  // namespace
