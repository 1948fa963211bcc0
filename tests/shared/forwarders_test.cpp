// The stdcall and cdecl forwarders against their core operations, and the
// families' shared outputs; first, that the fault watch the adapter tests
// rely on sees a fault.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "adapter_calls.h"
#include "exception_watch.h"

namespace {

using namespace adapter_tests;

// Runs one store under two floating-point states, so the exception masks alone decide whether a
// fault is counted. The count is cumulative: it stays at 1 after the masked store.
TEST(FpFaultWatchNet, CountsADeliberateFaultAndCarriesOn) {
  rel::ExceptionWatch watch;
  const void* store = reinterpret_cast<const void*>(&host::raise_invalid_store);
  host_call_function(store, unmasked_state());
  EXPECT_EQ(watch.fp_faults(), 1) << "the watch must see an unmasked invalid store";
  host_call_function(store, default_state());
  EXPECT_EQ(watch.fp_faults(), 1) << "a masked store raises nothing";
  {
    // The inner watch lives only in this block and starts at zero although the outer one already
    // holds 1. Its single fault also reaches the outer watch, which therefore ends at 2.
    rel::ExceptionWatch inner;
    host_call_function(store, unmasked_state());
    EXPECT_EQ(inner.fp_faults(), 1) << "a nested watch counts from its start";
  }
  EXPECT_EQ(watch.fp_faults(), 2) << "the outer watch counts every fault";
}

// Calls each forwarder and then its core export with the same arguments, and compares the
// described results as well as the joystick queries each call caused.
TEST_F(Forwarders, GiveWhatTheirCoreOperationGives) {
  dll::set_joystick(distinct_joystick());
  // These sit on both sides of the range ends: 6 is the last axis and 7 gives 777, 9 is the last
  // button and 10 gives 0. The negative and extreme values must be refused alike by both exports.
  const int32_t channels[] = {0, 1, 2, 3, 6, 7, 9, 10, -1, INT_MAX, INT_MIN};
  struct Value { int32_t integer; uint64_t real; };
  // A form takes either the integer or the real of a pair, so the two need not agree. Reals are
  // held as bits so that the signalling NaN is not quieted on its way to the call.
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
        // Drops the counts of earlier calls, so that those read next belong to this forwarder.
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
        // Without a value argument the other values would only repeat the same call.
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
  // Successive writes read back differently, even from one setter to the next (7, then 300), so a
  // setter that stores nothing is caught by the old value. The analog doubles are exact in single
  // precision, because stdsas and csas narrow them. The integer output keeps 16 bits: -1 reads
  // 65535 and 65536 reads 0.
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
    // Pattern 0xA gives 0, 1, 0, 1 for relays 0 to 3.
    return g.channels == 1 ? v : static_cast<double>((static_cast<int>(v) >> ch) & 1);
  };
  for (const Group& g : groups) {
    for (const char* setter : g.setters) {
      for (const Write& w : g.writes) {
        // All relays are written before any is read, so a setter that disturbs a neighbour shows
        // up.
        for (int32_t ch = 0; ch < g.channels; ++ch) {
          const double value = on_channel(g, w.value, ch);
          // Every argument form carries the same value, whichever one the setter's row takes.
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
            // The cast to 32 signed bits keeps a refusal such as -777 negative.
            const double got = e.result == Result::Int
                                   ? static_cast<double>(static_cast<int32_t>(result_word(r)))
                                   : real_double(e, r);
            // Comparing bits allows no tolerance and tells -0.0 from 0.0.
            EXPECT_EQ(bits(got), bits(on_channel(g, w.reads, ch)))
                << g.output << ": wrote " << w.value << " through " << setter
                << ", channel " << ch << " through " << getter << " gave " << got;
          }
        }
      }
    }
  }
}

}  // namespace
