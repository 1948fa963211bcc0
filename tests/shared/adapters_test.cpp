// The adapters of the driver: stdcall and cdecl forwarders, all-double,
// single and pointer forms, under each rounding mode of the host's x87
// control word (on x86-64, of its MXCSR) and with the floating-point
// exceptions a host may unmask.
#include <gtest/gtest.h>

#include <windows.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "exception_watch.h"
#include "host_calls.h"

namespace {

using namespace t;
using joydrv::ExportInfo;
using joydrv::Form;
using joydrv::Result;
using probe::ArgValues;

// Stores a NaN as an integer (and on 32-bit x86 waits): the
// invalid-operation fault that no adapter may raise, to show that the watch
// sees one.
void raise_invalid_store() {
  static const uint32_t quiet_nan[2] = {0, 0x7FF80000u};
#if defined(__i386__)
  int64_t out;
  __asm__ volatile("fldl %1\n\tfistpll %0\n\tfwait" : "=m"(out) : "m"(quiet_nan));
#else
  int64_t out;
  __asm__ volatile("cvtsd2si %1, %0" : "=r"(out) : "m"(quiet_nan));
#endif
}

// ---------------------------------------------------------------------------
// Calls and their results.

// Returns the export table row of a name; fails at the caller's line if
// there is none.
const ExportInfo& row_of(const char* name, const char* file = __builtin_FILE(),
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
HostResult call(const ExportInfo& e, const ArgValues& a, const FpState& s = default_state()) {
  return host_call(e, a, s);
}

// The result of a probed call, comparable across value forms: an integer
// result as the real form of the double of the same value, a real result
// by the bits its register held (the x87 stack's 80 bits, or XMM0), a
// library text by address and content.
std::string describe(const ExportInfo& e, const HostResult& r) {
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

std::string single_text(uint32_t b) { return real_text(real_of_single(b)); }
std::string double_text(uint64_t b) { return real_text(real_of_double(b)); }

// Sets the remembered double bit for bit through the core operation.
void remember(uint64_t value) {
  ArgValues a;
  a.value_bits = value;
  call(row_of("sad"), a);
}

// Reads the remembered double back through the core operation, as bits.
std::string remembered() { return describe(row_of("rsad"), call(row_of("rsad"), ArgValues{})); }

// Each axis and the hat hold a different field, odd buttons released.
FakeJoyState distinct_joystick() {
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

// ---------------------------------------------------------------------------

TEST(FpFaultWatchNet, CountsADeliberateFaultAndCarriesOn) {
  rel::ExceptionWatch watch;
  const void* store = reinterpret_cast<const void*>(&raise_invalid_store);
  host_call_function(store, unmasked_state());
  EXPECT_EQ(watch.fp_faults(), 1) << "the watch must see an unmasked invalid store";
  host_call_function(store, default_state());
  EXPECT_EQ(watch.fp_faults(), 1) << "a masked store raises nothing";
  {
    rel::ExceptionWatch inner;
    host_call_function(store, unmasked_state());
    EXPECT_EQ(inner.fp_faults(), 1) << "a nested watch counts from its start";
  }
  EXPECT_EQ(watch.fp_faults(), 2) << "the outer watch counts every fault";
}

TEST_F(Forwarders, GiveWhatTheirCoreOperationGives) {
  dll::set_joystick(distinct_joystick());
  const int32_t channels[] = {0, 1, 2, 3, 6, 7, 9, 10, -1, INT_MAX, INT_MIN};
  struct Value { int32_t integer; uint64_t real; };
  const Value values[] = {{1, bits(2.5)}, {2, kSignallingNan}, {-777, bits(-777.0)},
                          {65536, 0x0000000000000001ull}};
  int forwarders = 0;
  for (const ExportInfo& e : joydrv::kExports) {
    if (e.form != Form::Forward) continue;
    ++forwarders;
    const ExportInfo& core = joydrv::core_export(e.core_op);
    const bool takes_value = e.args == probe::Args::IntInt || e.args == probe::Args::IntDbl;
    for (int32_t channel : channels) {
      for (const Value& v : values) {
        ArgValues a;
        a.channel = channel;
        a.value = v.integer;
        a.value_bits = v.real;
        dll::joystick_counts(true);
        const std::string got = describe(e, call(e, a));
        const FakeJoyCounts forwarded = dll::joystick_counts();
        const std::string want = describe(core, call(core, a));
        const FakeJoyCounts direct = dll::joystick_counts();
        std::string label = std::string(e.name) + " vs " + core.name + " channel " +
                            std::to_string(channel);
        if (takes_value) label += " value " + std::to_string(v.integer) + " / " + double_text(v.real);
        EXPECT_EQ(got, want) << label;
        EXPECT_EQ(forwarded.extended, direct.extended) << label << ": extended queries";
        EXPECT_EQ(forwarded.basic, direct.basic) << label << ": basic queries";
        if (!takes_value) break;
      }
      if (e.args == probe::Args::None) break;
    }
  }
  int in_table = 0;
  for (const ExportInfo& e : joydrv::kExports) in_table += e.form == Form::Forward;
  EXPECT_EQ(forwarders, in_table);
}

// A value set through any member of a family is what every read-back of
// that output gives, whatever its convention or value form.
TEST_F(Families, ValueSetThroughOneIsReadBackThroughEvery) {
  struct Write { double value; double reads; };
  struct Group {
    const char* output;
    int32_t channels;  // relays: each write is a pattern, bit n for relay n
    std::vector<const char*> setters, getters;
    std::vector<Write> writes;
  };
  const Group groups[] = {
      {"analog double", 1,
       {"sad", "stdsad", "csad", "sadouble", "stdsadouble", "csadouble", "stdsas", "csas", "psad"},
       {"rsad", "stdrsad", "crsad", "rsadouble", "stdrsadouble", "crsadouble", "stdrsas", "crsas"},
       {{1.25, 1.25}, {-3.5, -3.5}, {0.0078125, 0.0078125}, {65535.0, 65535.0}}},
      {"analog integer", 1, {"sa", "stdsa", "csa"}, {"rsa", "crsa"},
       {{300, 300}, {-1, 65535}, {65536, 0}, {7, 7}}},
      {"relays", 4, {"sb", "stdsb", "csb", "sbdouble", "stdsbdouble", "csbdouble"},
       {"rsb", "stdrsb", "crsb", "rsbdouble", "stdrsbdouble", "crsbdouble"},
       {{0x5, 0x5}, {0xA, 0xA}, {0xF, 0xF}, {0x0, 0x0}}},
  };
  // Relay n of a pattern, or the value itself for a single channel.
  auto on_channel = [](const Group& g, double v, int32_t ch) {
    return g.channels == 1 ? v : static_cast<double>((static_cast<int>(v) >> ch) & 1);
  };
  for (const Group& g : groups) {
    for (const char* setter : g.setters) {
      for (const Write& w : g.writes) {
        for (int32_t ch = 0; ch < g.channels; ++ch) {
          const double value = on_channel(g, w.value, ch);
          ArgValues a;
          a.channel = ch;
          a.channel_bits = bits(static_cast<double>(ch));
          a.value = static_cast<int32_t>(value);
          a.value_bits = bits(value);
          a.single_bits = bits(static_cast<float>(value));
          a.pointer = &value;
          call(row_of(setter), a);
        }
        for (const char* getter : g.getters) {
          const ExportInfo& e = row_of(getter);
          for (int32_t ch = 0; ch < g.channels; ++ch) {
            ArgValues a;
            a.channel = ch;
            a.channel_bits = bits(static_cast<double>(ch));
            const HostResult r = call(e, a);
            const double got = e.result == Result::Int
                                   ? static_cast<double>(static_cast<int32_t>(result_word(r)))
                                   : real_double(e, r);
            EXPECT_EQ(bits(got), bits(on_channel(g, w.reads, ch)))
                << g.output << ": wrote " << w.value << " through " << setter
                << ", channel " << ch << " through " << getter << " gave " << got;
          }
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------
// The all-double forms against their core operations.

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

// ---------------------------------------------------------------------------
// Single forms.

TEST_F(SingleForms, ConstantReadsNoInput) {
  dll::set_joystick(distinct_joystick());
  for (const char* name : {"stdeas", "ceas"}) {
    for (int32_t channel : {0, -1, 100, INT_MIN}) {
      const std::string label = std::string(name) + "(" + std::to_string(channel) + ")";
      for_each_fp_state(rounding_and_mask_states(), [&](const FpState& s) {
        ArgValues a;
        a.channel = channel;
        dll::joystick_counts(true);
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
  struct Row { const char* label; uint64_t remembered; uint32_t single[4]; };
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
          expected = 0x44424000u;  // 777.0
        } else {
          expected = bits(static_cast<float>(fields[channel] / 256.0));  // exact
        }
        ArgValues a;
        a.channel = channel;
        dll::joystick_counts(true);
        const HostResult r = call(row_of(name), a, st);
        EXPECT_EQ(dll::joystick_counts().extended, 1u) << label;
        ASSERT_NE(result_word(r), 0u) << label;
        EXPECT_EQ(single_text(single_bits_at(reinterpret_cast<const void*>(result_word(r)))),
                  single_text(expected))
            << label;
      });
    }
  }
}

// ---------------------------------------------------------------------------
// Pointer forms and the per-thread result cell.

TEST_F(PointerForms, OneCellOfEachKindPerThreadEachCallReplacing) {
  FakeJoyState s = {};
  s.axes[0] = 256;  // 1.0
  s.axes[1] = 512;  // 2.0
  dll::set_joystick(s);
  auto pead = JOY_FN(pead);
  auto psad = JOY_FN(psad);
  auto pstdead = JOY_FN(pstdead);
  auto pstdeas = JOY_FN(pstdeas);
  auto pceas = JOY_FN(pceas);

  const double* cell = pead(0);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(bits_at(cell), bits(1.0));
  EXPECT_EQ(pead(1), cell);
  EXPECT_EQ(bits_at(cell), bits(2.0)) << "the second pead replaces the first";
  EXPECT_EQ(pstdead(0), cell) << "pstdead shares pead's cell";
  EXPECT_EQ(bits_at(cell), bits(1.0));
  EXPECT_EQ(pstdead(7), cell);
  EXPECT_EQ(bits_at(cell), bits(777.0));
  const double value = 4.5;
  EXPECT_EQ(psad(1, &value), cell) << "psad writes the same cell";
  EXPECT_EQ(bits_at(cell), bits(-777.0));

  const float* single = pstdeas(1);
  ASSERT_NE(single, nullptr);
  EXPECT_NE(static_cast<const void*>(single), static_cast<const void*>(cell));
  EXPECT_EQ(single_bits_at(single), bits(2.0f));
  EXPECT_EQ(pceas(0), single) << "pceas shares pstdeas's cell";
  EXPECT_EQ(single_bits_at(single), bits(1.0f));
  EXPECT_EQ(bits_at(cell), bits(-777.0)) << "the single forms left the double cell";
  pead(1);
  EXPECT_EQ(single_bits_at(single), bits(1.0f)) << "pead left the single cell";
}

TEST_F(PointerForms, PsadReadsItsAddressOnceBeforeWriting) {
  FakeJoyState s = {};
  s.axes[3] = 32767;  // 127.99609375
  dll::set_joystick(s);
  auto pead = JOY_FN(pead);
  auto psad = JOY_FN(psad);

  // Fed the cell pead returned, psad remembers that reading, then the cell
  // holds its own result.
  const double* cell = pead(3);
  EXPECT_EQ(psad(0, cell), cell);
  EXPECT_EQ(bits_at(cell), bits(127.99609375));
  EXPECT_EQ(remembered(), double_text(bits(127.99609375)));
  EXPECT_EQ(psad(1, cell), cell);
  EXPECT_EQ(bits_at(cell), bits(-777.0)) << "channel 1 gives sad's reply";
  EXPECT_EQ(remembered(), double_text(bits(127.99609375))) << "channel 1 stored nothing";

  // A null address is not read: nothing is stored and the cell gets the reply.
  for (int32_t channel : {0, 1}) {
    remember(bits(5.5));
    pead(3);
    EXPECT_EQ(psad(channel, nullptr), cell) << "null address, channel " << channel;
    EXPECT_EQ(bits_at(cell), bits(-777.0)) << "null address, channel " << channel;
    EXPECT_EQ(remembered(), double_text(bits(5.5))) << "null address, channel " << channel;
  }

  // The double is taken as bits: a signalling NaN goes through unchanged
  // with the invalid-operation exception unmasked.
  rel::ExceptionWatch watch;
  double nan;
  joydrv::store_bits(nan, kSignallingNan);
  ArgValues a;
  a.pointer = &nan;
  const HostResult r = call(row_of("psad"), a, unmasked_state());
  ASSERT_NE(result_word(r), 0u);
  EXPECT_EQ(bits_at(reinterpret_cast<const void*>(result_word(r))), kSignallingNan);
  EXPECT_EQ(remembered(), double_text(kSignallingNan));
  EXPECT_EQ(watch.fp_faults(), 0);
}

struct Worker {
  int id;
  HANDLE ready;
  HANDLE finish;
  const void* double_cell;
  const void* single_cell;
  int wrong_values;
  int moved_cells;
};

// Makes many pointer-form calls that put values of its own in its cells,
// checks each at once, then waits until the main thread has compared.
DWORD WINAPI pointer_worker(void* arg) {
  Worker* w = static_cast<Worker*>(arg);
  auto pead = JOY_FN(pead);
  auto psad = JOY_FN(psad);
  auto pstdead = JOY_FN(pstdead);
  auto pstdeas = JOY_FN(pstdeas);
  auto pceas = JOY_FN(pceas);
  for (int i = 0; i < 2000; ++i) {
    const double value = w->id * 100000.0 + i;
    const double* d = psad(0, &value);
    if (bits_at(d) != bits(value)) ++w->wrong_values;
    const double* e = (i & 1) ? pead(7) : pstdead(-1);
    if (bits_at(e) != bits(777.0)) ++w->wrong_values;
    const float* f = (i & 1) ? pstdeas(7) : pceas(INT_MIN);
    if (single_bits_at(f) != bits(777.0f)) ++w->wrong_values;
    if (i == 0) {
      w->double_cell = d;
      w->single_cell = f;
    }
    if (d != w->double_cell || e != w->double_cell || f != w->single_cell) ++w->moved_cells;
  }
  SetEvent(w->ready);
  WaitForSingleObject(w->finish, 60000);
  return 0;
}

TEST_F(PointerForms, ValuesOfOneThreadOutliveCallsInOthers) {
  FakeJoyState s = {};
  s.axes[0] = 32767;  // 127.99609375
  s.axes[1] = 65535;  // 255.99609375
  dll::set_joystick(s);
  const double* mine = JOY_FN(pead)(0);
  const float* my_single = JOY_FN(pstdeas)(1);
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(my_single, nullptr);

  constexpr int kWorkers = 4;
  Worker workers[kWorkers] = {};
  HANDLE threads[kWorkers];
  HANDLE ready[kWorkers];
  HANDLE finish = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  for (int i = 0; i < kWorkers; ++i) {
    workers[i].id = i + 1;
    workers[i].ready = ready[i] = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    workers[i].finish = finish;
    threads[i] = CreateThread(nullptr, 0, pointer_worker, &workers[i], 0, nullptr);
    ASSERT_NE(threads[i], nullptr);
  }
  // Every worker is still alive here, so no cell has been handed on.
  EXPECT_EQ(WaitForMultipleObjects(kWorkers, ready, TRUE, 60000), WAIT_OBJECT_0);
  EXPECT_EQ(bits_at(mine), bits(127.99609375));
  EXPECT_EQ(single_bits_at(my_single), bits(255.99609375f));
  for (int i = 0; i < kWorkers; ++i) {
    EXPECT_EQ(workers[i].wrong_values, 0) << "worker " << i;
    EXPECT_EQ(workers[i].moved_cells, 0) << "worker " << i;
    EXPECT_NE(workers[i].double_cell, static_cast<const void*>(mine)) << "worker " << i;
    EXPECT_NE(workers[i].single_cell, static_cast<const void*>(my_single)) << "worker " << i;
    for (int j = 0; j < i; ++j) {
      EXPECT_NE(workers[i].double_cell, workers[j].double_cell) << "workers " << j << ", " << i;
      EXPECT_NE(workers[i].single_cell, workers[j].single_cell) << "workers " << j << ", " << i;
    }
  }
  SetEvent(finish);
  EXPECT_EQ(WaitForMultipleObjects(kWorkers, threads, TRUE, 60000), WAIT_OBJECT_0);
  // Their cells went with them; this thread's stayed.
  EXPECT_EQ(bits_at(mine), bits(127.99609375));
  EXPECT_EQ(single_bits_at(my_single), bits(255.99609375f));
  EXPECT_EQ(JOY_FN(pead)(1), mine);
  for (int i = 0; i < kWorkers; ++i) {
    CloseHandle(threads[i]);
    CloseHandle(ready[i]);
  }
  CloseHandle(finish);
}

}  // namespace
