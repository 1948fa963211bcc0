// The channel logic against the in-process fake joystick source.
#include <gtest/gtest.h>

#include <climits>

#include "bits.h"
#include "channel_rows.h"
#include "core/inputs.h"
#include "fake_source.h"
#include "native_exports.h"

namespace {

using t::bits;

// The type of the core's name queries, each a register-family row that
// takes a channel and gives a name.
using NameQuery = joydrv::row_fn_t<joydrv::Family::Register, joydrv::Args::Int, joydrv::Result::Name>;

// Walks the name rows and looks up the export each one calls. A row passes only if that export is
// of the register family, takes one integer and gives a name, which is the shape NameQuery stands
// for.
constexpr bool every_name_row_is_a_name_query() {
  for (const rows::Name& r : rows::kNames) {
    const joydrv::ExportInfo& e = joydrv::core_export(r.op);
    if (e.family != joydrv::Family::Register || e.args != joydrv::Args::Int ||
        e.result != joydrv::Result::Name)
      return false;
  }
  return true;
}
static_assert(every_name_row_is_a_name_query(), "the name rows call name queries");

// Returns what a name query of the core gives for a channel.
const char* name_of(joydrv::CoreOp op, int32_t channel) {
  // The cast to NameQuery holds only for the rows checked above; calling through a pointer of
  // another function type is undefined behaviour.
  return t::native_function_as<NameQuery>(joydrv::core_export(op))(channel);
}

class Channels : public testing::Test {
 protected:
  // The fake's readings and counts are globals, so without this a test would start with what the
  // last one left.
  void SetUp() override { fake::reset(); }
};

TEST_F(Channels, ScalingOfAFieldByTheIntegerAndTheDoubleRead) {
  for (const rows::Scaling& r : rows::kScaling)
    for (int32_t ch = 0; ch < 7; ++ch) {
      // Clears the axis set in the previous round, so only the channel under test holds the field.
      fake::reset();
      fake::joystick.axes[ch] = r.field;
      EXPECT_EQ(ea(ch), r.ea) << "field " << r.field << " channel " << ch;
      EXPECT_EQ(bits(ead(ch)), bits(r.ead)) << "field " << r.field << " channel " << ch;
    }
}

TEST_F(Channels, ButtonWords) {
  for (const rows::Button& r : rows::kButtons) {
    fake::joystick.buttons = r.word;
    EXPECT_EQ(eb(r.channel), r.pressed) << std::hex << r.word << " ch " << r.channel;
  }
  // Sets bits 0 to 9. Channel 9 must answer 1 and not 512.
  fake::joystick.buttons = 0x03FF;
  for (int32_t ch = 0; ch < 10; ++ch) EXPECT_EQ(eb(ch), 1) << "never the bit's weight";
}

TEST_F(Channels, OutOfRangeReplies) {
  // With every bit set, a missing channel that was still looked up in the word could read as 1.
  fake::joystick.buttons = 0xFFFFFFFF;
  for (int32_t ch : rows::kMissingAnalogIn) {
    EXPECT_EQ(ea(ch), 777) << ch;
    EXPECT_EQ(bits(ead(ch)), bits(777.0)) << ch;
    EXPECT_STREQ(nea(ch), "") << ch;
    // EXPECT_EQ on two char pointers compares addresses, where EXPECT_STREQ compares the
    // characters.
    EXPECT_EQ(nea(ch), nead(ch)) << ch;
  }
  for (int32_t ch : rows::kMissingButton) {
    EXPECT_EQ(eb(ch), 0) << ch;
    EXPECT_STREQ(neb(ch), "") << ch;
  }
  for (int32_t ch : rows::kMissingAnalogOut) {
    EXPECT_EQ(sa(ch, 1), -777) << ch;
    EXPECT_EQ(rsa(ch), -777) << ch;
    EXPECT_EQ(bits(sad(ch, 1.0)), bits(-777.0)) << ch;
    EXPECT_EQ(bits(rsad(ch)), bits(-777.0)) << ch;
    EXPECT_STREQ(nsa(ch), "") << ch;
  }
  for (int32_t ch : rows::kMissingRelay) {
    EXPECT_EQ(sb(ch, 1), -777) << ch;
    EXPECT_EQ(rsb(ch), -777) << ch;
    EXPECT_STREQ(nsb(ch), "") << ch;
  }
  // One shared empty name.
  EXPECT_EQ(nea(7), neb(10));
  EXPECT_EQ(nea(7), nsb(4));
}

TEST_F(Channels, AFailingSourceGivesThePreparedContents) {
  // The readings are set to nonzero values first, so a zero below can only come from the failure.
  for (auto& a : fake::joystick.axes) a = 0xFFFFFFFF;
  fake::joystick.buttons = 0xFFFF;
  fake::joystick.fail = true;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ea(2), 0);
    EXPECT_EQ(bits(ead(6)), bits(0.0));
    EXPECT_EQ(eb(0), 0);
  }
}

TEST_F(Channels, OneQueryPerReadBeforeTheChannelTestAndNoneForNames) {
  ea(0);
  // Channels 99 and -1 do not exist, yet both reads reach the source and are counted: ea and ead
  // make two extended queries, eb one basic query.
  ead(99);
  eb(-1);
  EXPECT_EQ(fake::counts.extended, 2);
  EXPECT_EQ(fake::counts.basic, 1);
  nea(0);
  nead(0);
  neb(0);
  nsa(0);
  nsb(0);
  EXPECT_EQ(fake::counts.extended, 2);
  EXPECT_EQ(fake::counts.basic, 1);
}

TEST_F(Channels, OutputRules) {
  for (const rows::Store& r : rows::kAnalogIntegerStores) {
    EXPECT_EQ(sa(0, r.value), r.value);
    EXPECT_EQ(rsa(0), r.stored) << r.value;
  }
  // Channel 0 has an integer and a double memory. After 7, 2.5 and 9 are written in turn, rsa must
  // still give 7 before the last write and rsad 2.5 after it.
  sa(0, 7);
  EXPECT_EQ(bits(sad(0, 2.5)), bits(2.5));
  EXPECT_EQ(rsa(0), 7) << "sad must not touch the integer memory";
  sa(0, 9);
  EXPECT_EQ(bits(rsad(0)), bits(2.5)) << "sa must not touch the double memory";

  for (const rows::Store& r : rows::kRelayStores) {
    EXPECT_EQ(sb(2, r.value), r.value);
    EXPECT_EQ(rsb(2), r.stored) << r.value;
  }
  // Gives neighbouring relays different values, so a memory shared between them would show up on
  // relay 1.
  sb(0, 1);
  sb(1, 0);
  sb(3, 1);
  EXPECT_EQ(rsb(0), 1);
  EXPECT_EQ(rsb(1), 0);
  EXPECT_EQ(rsb(3), 1);
}

TEST_F(Channels, NamesAreStablePointers) {
  for (const rows::Name& r : rows::kNames) {
    const char* label = joydrv::core_op(r.op).name;
    EXPECT_STREQ(name_of(r.op, r.channel), r.name) << label << "(" << r.channel << ")";
    EXPECT_EQ(name_of(r.op, r.channel), name_of(r.op, r.channel)) << label << "(" << r.channel << ")";
  }
  // Runs past both ends of the channel ranges, so the empty names are compared by address too.
  for (int32_t ch = -2; ch < 12; ++ch) {
    EXPECT_EQ(nea(ch), nead(ch)) << ch;
    EXPECT_EQ(neb(ch), neb(ch)) << ch;
    EXPECT_EQ(nsa(ch), nsad(ch)) << ch;
  }
  EXPECT_EQ(titre(), titreparam(5));
  EXPECT_EQ(detail(), detailparamdouble(1.0));
}

}  // namespace
