// The single forms: the constant read, the store and the read-back
// narrowed under the host's rounding without a fault, the pointer forms.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "adapter_calls.h"

namespace {

using namespace adapter_tests;

// The expected pattern is the single nearest to 77.77, which lies just below it. A value narrowed
// from 77.77 during the call would become 0x429B8A3E when rounding up, so one pattern for all
// states also shows that the caller's rounding plays no part.
TEST_F(SingleForms, ConstantReadsNoInput) {
  dll::set_joystick(distinct_joystick());
  for (const char* name : {"stdeas", "ceas"}) {
    for (int32_t channel : {0, -1, 100, INT_MIN}) {
      const std::string label = std::string(name) + "(" + std::to_string(channel) + ")";
      for_each_fp_state(rounding_and_mask_states(), [&](const FpState& s) {
        ArgValues a;
        a.channel = channel;
        dll::joystick_counts(true);
        // The driver call has to finish before the counts are read, so its text goes into a local
        // first.
        const std::string got = describe(row_of(name), call(row_of(name), a, s));
        const FakeJoyCounts counts = dll::joystick_counts();
        EXPECT_EQ(got, single_text(0x429B8A3Du)) << label;
        EXPECT_EQ(counts.extended + counts.basic, 0u) << label << ": queries";
      });
    }
  }
}

// A single sent to the analog output comes back as itself and is
// remembered as its exact widening.
TEST_F(SingleForms, StoreGivesBackTheSingleAndRemembersItsWidening) {
  // For a normal number the fraction moves up 29 bits and the exponent is rebiased, so 0x3DCCCCCD
  // becomes 0x3FB99999A0000000. A subnormal single becomes a normal double: 0x00000001 is 2^-149,
  // or 0x36A0000000000000. The signalling NaN is expected with its quiet bit still clear; an
  // ordinary widening instruction would set it and give 0xFFFC000020000000.
  struct Row { const char* label; uint32_t single; uint64_t widened; };
  const Row rows[] = {
      {"nearest 0.1", 0x3DCCCCCDu, 0x3FB99999A0000000ull},
      {"smallest subnormal", 0x00000001u, 0x36A0000000000000ull},
      {"largest subnormal", 0x807FFFFFu, 0xB80FFFFFC0000000ull},
      {"-0.0", 0x80000000u, 0x8000000000000000ull},
      {"777.0", 0x44424000u, 0x4088480000000000ull},
      {"largest single", 0x7F7FFFFFu, 0x47EFFFFFE0000000ull},
      {"-infinity", 0xFF800000u, 0xFFF0000000000000ull},
      {"quiet NaN with payload", 0x7FC00001u, 0x7FF8000020000000ull},
      {"signalling NaN", 0xFFA00001u, 0xFFF4000020000000ull},
  };
  for (const Row& row : rows) {
    for (const char* name : {"stdsas", "csas"}) {
      const std::string label = std::string(name) + "(" + row.label + ")";
      for_each_fp_state(rounding_and_mask_states(), [&](const FpState& s) {
        ArgValues a;
        a.single_bits = row.single;
        a.channel = 0;
        EXPECT_EQ(describe(row_of(name), call(row_of(name), a, s)), single_text(row.single))
            << label;
        EXPECT_EQ(remembered(), double_text(row.widened)) << label << ": remembered";
        // On channel 1 the store returns -777.0 (0xC4424000) and not the single it was given.
        a.channel = 1;
        EXPECT_EQ(describe(row_of(name), call(row_of(name), a, s)), single_text(0xC4424000u))
            << label << " on channel 1";
        EXPECT_EQ(remembered(), double_text(row.widened)) << label << ": channel 1 wrote";
      });
    }
  }
}

// The remembered double, narrowed: exact values unchanged, the normal range
// by the caller's rounding, the rest with no overflow or underflow fault.
TEST_F(SingleForms, ReadBackNarrowsWithoutAFault) {
  // The four singles are indexed by the state's rounding: nearest, down, up, toward zero. For 0.1,
  // which lies between 0x3DCCCCCC and 0x3DCCCCCD, the last digits are CD, CC, CD, CC; for -0.1 the
  // entries for down and up change places.
  struct Row { const char* label; uint64_t remembered; uint32_t single[4]; };
  // Outside the single's normal range the four entries agree, because nearest with ties to even is
  // expected whatever the caller's rounding. 0.75 * 2^-149 gives 1 even when rounding down, and a
  // double just below halfway to 2^128 gives the largest single even when rounding up.
  const Row rows[] = {
      {"-777.0", bits(-777.0), {0xC4424000u, 0xC4424000u, 0xC4424000u, 0xC4424000u}},
      {"0.1", bits(0.1), {0x3DCCCCCDu, 0x3DCCCCCCu, 0x3DCCCCCDu, 0x3DCCCCCCu}},
      {"-0.1", bits(-0.1), {0xBDCCCCCDu, 0xBDCCCCCDu, 0xBDCCCCCCu, 0xBDCCCCCCu}},
      {"16777215.99609375", 0x416FFFFFFFE00000ull,
       {0x4B800000u, 0x4B7FFFFFu, 0x4B800000u, 0x4B7FFFFFu}},
      {"largest single", 0x47EFFFFFE0000000ull,
       {0x7F7FFFFFu, 0x7F7FFFFFu, 0x7F7FFFFFu, 0x7F7FFFFFu}},
      {"just below halfway to 2^128", 0x47EFFFFFEFFFFFFFull,
       {0x7F7FFFFFu, 0x7F7FFFFFu, 0x7F7FFFFFu, 0x7F7FFFFFu}},
      {"-(just below halfway to 2^128)", 0xC7EFFFFFEFFFFFFFull,
       {0xFF7FFFFFu, 0xFF7FFFFFu, 0xFF7FFFFFu, 0xFF7FFFFFu}},
      // 3.4028235677973366e38 is exactly halfway; ties go to the even 2^128.
      {"3.4028235677973366e38, halfway", 0x47EFFFFFF0000000ull,
       {0x7F800000u, 0x7F800000u, 0x7F800000u, 0x7F800000u}},
      {"1e300", bits(1e300), {0x7F800000u, 0x7F800000u, 0x7F800000u, 0x7F800000u}},
      {"-1e300", bits(-1e300), {0xFF800000u, 0xFF800000u, 0xFF800000u, 0xFF800000u}},
      {"largest double", 0x7FEFFFFFFFFFFFFFull,
       {0x7F800000u, 0x7F800000u, 0x7F800000u, 0x7F800000u}},
      {"2^-150, a tie with zero", 0x3690000000000000ull, {0, 0, 0, 0}},
      {"0.75 * 2^-149", 0x3698000000000000ull, {1, 1, 1, 1}},
      {"1.5 * 2^-149, a tie", 0x36A8000000000000ull, {2, 2, 2, 2}},
      {"2^-126 - 2^-150, a tie", 0x380FFFFFE0000000ull,
       {0x00800000u, 0x00800000u, 0x00800000u, 0x00800000u}},
      {"-1e-300", bits(-1e-300), {0x80000000u, 0x80000000u, 0x80000000u, 0x80000000u}},
      {"smallest subnormal double", 0x0000000000000001ull, {0, 0, 0, 0}},
      {"quiet NaN", 0x7FF8000000000000ull, {0x7FC00000u, 0x7FC00000u, 0x7FC00000u, 0x7FC00000u}},
      // Quietened, as the masked single store gives it, without a fault.
      {"signalling NaN keeps its payload", 0xFFF4000000000000ull,
       {0xFFA00000u, 0xFFA00000u, 0xFFA00000u, 0xFFA00000u}},
      {"NaN payload below single precision", 0x7FF0000000000001ull,
       {0x7FC00000u, 0x7FC00000u, 0x7FC00000u, 0x7FC00000u}},
  };
  for (const Row& row : rows) {
    // The double is stored once and then read by both exports in every state, so the expectations
    // hold only if a read-back leaves it unchanged.
    remember(row.remembered);
    for (const char* name : {"stdrsas", "crsas"}) {
      const std::string label = std::string(name) + " of " + row.label;
      for_each_fp_state(rounding_and_mask_states(), [&](const FpState& s) {
        ArgValues a;
        EXPECT_EQ(describe(row_of(name), call(row_of(name), a, s)),
                  single_text(row.single[s.rounding]))
            << label;
        a.channel = 1;
        EXPECT_EQ(describe(row_of(name), call(row_of(name), a, s)), single_text(0xC4424000u))
            << label << " on channel 1";
      });
    }
  }
}

TEST_F(SingleForms, PointerFormsDeliverTheReadingNarrowed) {
  FakeJoyState s = {};
  // Field 6 is the largest 32-bit value; divided by 256 it is 16777215.99609375, the one reading
  // here that a single cannot hold. The others have at most 16 significant bits.
  const uint32_t fields[7] = {0, 1, 32767, 65535, 256, 9000, 4294967295u};
  std::memcpy(s.axes, fields, sizeof fields);
  dll::set_joystick(s);
  for (int32_t channel : {0, 1, 2, 3, 4, 5, 6, 7, -1}) {
    for (const char* name : {"pstdeas", "pceas"}) {
      const std::string label = std::string(name) + "(" + std::to_string(channel) + ")";
      for_each_fp_state(rounding_and_mask_states(), [&](const FpState& st) {
        uint32_t expected;
        if (channel == 6) {
          // 16777215.99609375 needs more than a single's 24 bits.
          const uint32_t rounded[4] = {0x4B800000u, 0x4B7FFFFFu, 0x4B800000u, 0x4B7FFFFFu};
          expected = rounded[st.rounding];
        } else if (channel < 0 || channel > 6) {
          // Channels -1 and 7 have no axis and give +777.0 here, where the store and read-back
          // forms give -777.0 on channel 1.
          expected = 0x44424000u;  // 777.0
        } else {
          expected = bits(static_cast<float>(fields[channel] / 256.0));  // exact
        }
        ArgValues a;
        a.channel = channel;
        dll::joystick_counts(true);
        const HostResult r = call(row_of(name), a, st);
        // One extended query is expected for every channel tried, -1 and 7 included.
        EXPECT_EQ(dll::joystick_counts().extended, 1u) << label;
        // The result is an address, so a null must not reach the read below. Inside a lambda
        // ASSERT_NE leaves only this run of it, and the loops go on with the next state.
        ASSERT_NE(result_word(r), 0u) << label;
        EXPECT_EQ(single_text(single_bits_at(reinterpret_cast<const void*>(result_word(r)))),
                  single_text(expected))
            << label;
      });
    }
  }
}

}  // namespace
