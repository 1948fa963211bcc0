// The core operations of the shipped DLL, called in the register convention
// with the joystick test double answering their queries.
#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <string>

#include "channel_rows.h"
#include "dll_fixture.h"

namespace {

using namespace t;

// Returns the name query of a core operation as a typed function.
JOY_FN_TYPE(nea) name_query(joydrv::CoreOp op) {
  // The cast relies on the operation having nea's signature, a channel in and a text address out.
  // Ask only for name operations here: any other would be called through the wrong type.
  return dll::fn<JOY_FN_TYPE(nea)>(joydrv::core_op(op).name);
}

// Buttons and the failure flag stay zero, so the query succeeds with no button pressed unless the
// caller changes the state.
FakeJoyState axes_all(uint32_t field) {
  FakeJoyState s = {};
  for (auto& a : s.axes) a = field;
  return s;
}

TEST(CoreInputs, ScalesEveryAnalogFieldBy256) {
  auto ea = JOY_FN(ea);
  auto ead = JOY_FN(ead);
  for (const rows::Scaling& r : rows::kScaling) {
    for (int32_t ch = 0; ch <= 6; ++ch) {
      FakeJoyState s = {};
      // One axis is set per pass and the rest stay zero, so a nonzero row also fails if the
      // channel reads another axis.
      s.axes[ch] = r.field;
      dll::set_joystick(s);
      EXPECT_EQ(ea(ch), r.ea) << "field " << r.field << " channel " << ch;
      // Comparing bit patterns allows no rounding tolerance and tells 0.0 from -0.0, which a plain
      // double comparison would not.
      EXPECT_EQ(bits(ead(ch)), bits(r.ead)) << "field " << r.field << " channel " << ch;
    }
  }
}

TEST(CoreInputs, ReadsEachChannelFromItsOwnField) {
  FakeJoyState s = {};
  // Each axis scales to a value of its own: channel 3 holds 4 * 256 = 1024 and must read 4, so two
  // swapped fields cannot go unnoticed.
  for (int i = 0; i < 7; ++i) s.axes[i] = (i + 1) * 256u;
  dll::set_joystick(s);
  for (int32_t ch = 0; ch <= 6; ++ch)
    EXPECT_EQ(JOY_FN(ea)(ch), ch + 1) << "channel " << ch;
}

TEST(CoreInputs, ButtonsReportBitsZeroToNineAsZeroOrOne) {
  auto eb = JOY_FN(eb);
  for (const rows::Button& r : rows::kButtons) {
    FakeJoyState s = {};
    s.buttons = r.word;
    dll::set_joystick(s);
    EXPECT_EQ(eb(r.channel), r.pressed)
        << "word " << std::hex << r.word << " channel " << std::dec << r.channel;
  }
}

TEST(CoreInputs, OutOfRangeChannelsGetTheReplyAndStillQueryOnce) {
  // Full axes would read about 255, so a channel that strayed into a real axis cannot be mistaken
  // for the 777 reply.
  dll::set_joystick(axes_all(65535));
  auto ea = JOY_FN(ea);
  auto ead = JOY_FN(ead);
  for (int32_t ch : rows::kMissingAnalogIn) {
    dll::joystick_counts(true);
    EXPECT_EQ(ea(ch), 777) << "channel " << ch;
    EXPECT_EQ(bits(ead(ch)), bits(777.0)) << "channel " << ch;
    const FakeJoyCounts c = dll::joystick_counts();
    // One query from ea and one from ead: the channel being out of range does not save the query.
    EXPECT_EQ(c.extended, 2u) << "channel " << ch;
    EXPECT_EQ(c.basic, 0u) << "channel " << ch;
  }
}

TEST(CoreInputs, EveryReadMakesOneFreshQueryWithAPreparedRecord) {
  dll::set_joystick(axes_all(512));
  dll::joystick_counts(true);
  JOY_FN(ea)(0);
  JOY_FN(ead)(3);
  JOY_FN(eb)(2);
  JOY_FN(eb)(12);
  FakeJoyCounts c = dll::joystick_counts();
  // ea and ead account for the two extended queries, the two eb calls for the basic ones. Button
  // 12 is beyond the ten channels and still queries.
  EXPECT_EQ(c.extended, 2u);
  EXPECT_EQ(c.basic, 2u);
  // Size and flags describe the latest extended query only, here the one made by ead(3).
  EXPECT_EQ(c.last_size, 52u);
  EXPECT_EQ(c.last_flags, 255u);
  EXPECT_EQ(c.dirty_records, 0u);
  // Names query nothing.
  for (joydrv::CoreOp op : {joydrv::CoreOp::nea, joydrv::CoreOp::nead, joydrv::CoreOp::neb})
    name_query(op)(0);
  // Reading the counts also clears them, so this sees only what happened since the previous
  // reading.
  c = dll::joystick_counts();
  EXPECT_EQ(c.extended + c.basic, 0u);
  // Nothing is cached: a new position shows at once.
  dll::set_joystick(axes_all(1024));
  // 1024 / 256 = 4, while a value kept from the earlier 512 would show as 2.
  EXPECT_EQ(JOY_FN(ea)(0), 4);
}

TEST(CoreInputs, AFailingQueryReadsThePreparedZeros) {
  // Every axis and the low sixteen buttons are set, so any data taken from the failed query would
  // show as a nonzero reading.
  FakeJoyState s = axes_all(0xFFFFFFFF);
  s.buttons = 0xFFFF;
  s.fail = 1;
  dll::set_joystick(s);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(JOY_FN(ea)(0), 0);
    EXPECT_EQ(bits(JOY_FN(ead)(6)), bits(0.0));
    EXPECT_EQ(JOY_FN(eb)(0), 0);
  }
}

TEST(CoreNames, EveryNameIsAFixedTextWithOneEmptyName) {
  for (const rows::Name& r : rows::kNames) {
    const char* name = name_query(r.op)(r.channel);
    const char* label = joydrv::core_op(r.op).name;
    ASSERT_NE(name, nullptr) << label << "(" << r.channel << ")";
    EXPECT_STREQ(name, r.name) << label << "(" << r.channel << ")";
    // This compares addresses, not characters: asking again must return the very same text, so a
    // host may keep the pointer.
    EXPECT_EQ(name_query(r.op)(r.channel), name) << label << "(" << r.channel << ")";
  }
}

TEST(CoreNames, InputNamesAreFixedTextsWithOneEmptyName) {
  auto nea = JOY_FN(nea);
  auto nead = JOY_FN(nead);
  auto neb = JOY_FN(neb);
  for (int32_t ch = 0; ch < 7; ++ch) EXPECT_EQ(nea(ch), nead(ch)) << "channel " << ch;
  // Channel 7 is the first past the seven axes. Its empty text is the reference address that every
  // other missing channel is compared with below.
  const char* empty = nea(7);
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty, "");
  for (int32_t ch : rows::kMissingAnalogIn) {
    EXPECT_EQ(nea(ch), empty) << "channel " << ch;
    EXPECT_EQ(nead(ch), empty) << "channel " << ch;
  }
  for (int32_t ch : rows::kMissingButton) EXPECT_EQ(neb(ch), empty) << "channel " << ch;
  for (joydrv::CoreOp op : {joydrv::CoreOp::nsa, joydrv::CoreOp::nsad, joydrv::CoreOp::nsb})
    EXPECT_EQ(name_query(op)(-1), empty) << joydrv::core_op(op).name;
}

// The outputs live in one process-wide memory; this test walks them in
// order from the state recorded right after load.
TEST(CoreOutputs, RememberWhatWasWrittenChannelByChannel) {
  auto sa = JOY_FN(sa);
  auto rsa = JOY_FN(rsa);
  auto sad = JOY_FN(sad);
  auto rsad = JOY_FN(rsad);
  auto sb = JOY_FN(sb);
  auto rsb = JOY_FN(rsb);

  // Zero at load, as read before the first test ran.
  EXPECT_EQ(dll::load_state().rsa, 0);
  EXPECT_EQ(dll::load_state().rsad_bits, 0u);
  for (int32_t ch = 0; ch < 4; ++ch) EXPECT_EQ(dll::load_state().rsb[ch], 0) << "relay " << ch;
  // Other tests may have written since; start this walk from all off.
  for (int32_t ch = 0; ch < 4; ++ch) sb(ch, 0);

  for (const rows::Store& r : rows::kAnalogIntegerStores) {
    // The call answers with the value it was given, even where the row says that something else is
    // stored. Only rsa shows the stored value.
    EXPECT_EQ(sa(0, r.value), r.value);
    EXPECT_EQ(rsa(0), r.stored) << "value " << r.value;
  }
  // Channel 0 still holds the last row's value after the loop. The checks below use it to prove
  // that refused writes and writes to the double memory leave it alone.
  const int32_t last_stored = std::end(rows::kAnalogIntegerStores)[-1].stored;
  for (int32_t ch : rows::kMissingAnalogOut) {
    EXPECT_EQ(sa(ch, 5), -777) << "channel " << ch;
    EXPECT_EQ(rsa(ch), -777) << "channel " << ch;
  }
  EXPECT_EQ(rsa(0), last_stored);

  // The two analog memories are independent.
  EXPECT_EQ(bits(sad(0, 2.5)), bits(2.5));
  EXPECT_EQ(bits(rsad(0)), bits(2.5));
  EXPECT_EQ(rsa(0), last_stored);
  sa(0, 42);
  EXPECT_EQ(bits(rsad(0)), bits(2.5));
  EXPECT_EQ(bits(sad(1, 9.0)), bits(-777.0));
  EXPECT_EQ(bits(sad(INT_MIN, 9.0)), bits(-777.0));
  EXPECT_EQ(bits(rsad(1)), bits(-777.0));
  EXPECT_EQ(bits(rsad(0)), bits(2.5));
  // -777.0 is not reserved: it is stored like any value.
  EXPECT_EQ(bits(sad(0, -777.0)), bits(-777.0));
  // A reply of -777.0 alone therefore does not tell a refused channel from a stored value.
  EXPECT_EQ(bits(rsad(0)), bits(-777.0));

  for (const rows::Store& r : rows::kRelayStores) {
    EXPECT_EQ(sb(3, r.value), r.value);
    EXPECT_EQ(rsb(3), r.stored) << "value " << r.value;
  }
  // The sum is zero only because all four relays were switched off at the start of the walk.
  EXPECT_EQ(rsb(0) + rsb(1) + rsb(2), 0) << "writing relay 3 touched another";
  sb(1, 1);
  EXPECT_EQ(rsb(0), 0);
  EXPECT_EQ(rsb(1), 1);
  // This needs the last row of kRelayStores to leave relay 3 on; keep that when adding rows.
  EXPECT_EQ(rsb(3), 1);
  for (int32_t ch : rows::kMissingRelay) {
    EXPECT_EQ(sb(ch, 1), -777) << "channel " << ch;
    EXPECT_EQ(rsb(ch), -777) << "channel " << ch;
  }
}

TEST(CoreNames, BothAnalogOutputQueriesGiveOneName) {
  EXPECT_EQ(JOY_FN(nsa)(0), JOY_FN(nsad)(0));
}

TEST(CoreIdentification, TitleAndDetailAreFixedPointers) {
  auto titre = JOY_FN(titre);
  auto detail = JOY_FN(detail);
  EXPECT_STREQ(titre(), "Tarvik=joystick");
  // Each driver names its own pointer size.
  const std::string own = std::string("pilote ") + std::to_string(sizeof(void*) * 8) +
                          " bits pour Tarvik=joystick=gameport=manettes de jeu, "
                          "par Vardoleau, 1er mars 2014";
  // The text is compared by content here, since the expected one is built at run time; the
  // comparisons of titre and detail results below are by address.
  EXPECT_EQ(own, detail());
  EXPECT_EQ(titre(), titre());
  auto titreparam = JOY_FN(titreparam);
  auto detailparam = JOY_FN(detailparam);
  auto titred = JOY_FN(titreparamdouble);
  auto detaild = JOY_FN(detailparamdouble);
  for (int32_t v : {0, -1, INT_MAX, INT_MIN}) {
    EXPECT_EQ(titreparam(v), titre()) << v;
    EXPECT_EQ(detailparam(v), detail()) << v;
  }
  // The parameter must have no effect even as an infinity, a signalling NaN or the smallest
  // subnormal.
  for (uint64_t b : {0ull, 0x7FF0000000000000ull, 0x7FF4000000000000ull, 1ull}) {
    EXPECT_EQ(titred(dbl(b)), titre()) << std::hex << b;
    EXPECT_EQ(detaild(dbl(b)), detail()) << std::hex << b;
  }
}

}  // namespace
