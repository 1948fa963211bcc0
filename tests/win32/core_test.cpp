// The core operations of the shipped DLL, called in the register convention
// with the joystick test double answering their queries.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "dll_fixture.h"
#include "test_support.h"

namespace {

using namespace t;

// Gives every axis, the hat included, the same field. The buttons and the fail flag stay zero, so
// a query answers normally unless the caller changes the state afterwards.
FakeJoyState axes_all(uint32_t field) {
  FakeJoyState s = {};
  for (auto& a : s.axes) a = field;
  return s;
}

// The integer read drops the fraction and the double read keeps it: 255 gives 0 from ea but 255 /
// 256 = 0.99609375 from ead. Dividing by a power of two is exact in a double, so the results are
// compared bit for bit, without a tolerance.
TEST(CoreInputs, ScalesEveryAnalogFieldBy256) {
  struct Row { uint32_t field; int32_t ea; double ead; };
  const Row rows[] = {
      {0, 0, 0.0},          {255, 0, 0.99609375},   {256, 1, 1.0},
      {32767, 127, 127.99609375}, {32768, 128, 128.0},
      {65535, 255, 255.99609375}, {65536, 256, 256.0},
      {4294967295u, 16777215, 16777215.99609375},
      // The hat goes through the same scaling, not into an angle.
      {9000, 35, 35.15625}, {18000, 70, 70.3125}, {35900, 140, 140.234375}};
  auto ea = dll::fn<RegInt>("ea");
  auto ead = dll::fn<RegDbl>("ead");
  for (const Row& r : rows) {
    for (int32_t ch = 0; ch <= 6; ++ch) {
      // Only the channel under test carries the field. The others stay zero, so a read from the
      // wrong one shows up in every row but the first.
      FakeJoyState s = {};
      s.axes[ch] = r.field;
      dll::set_joystick(s);
      EXPECT_EQ(ea(ch), r.ea) << "field " << r.field << " channel " << ch;
      EXPECT_EQ(bits(ead(ch)), bits(r.ead)) << "field " << r.field << " channel " << ch;
    }
  }
}

TEST(CoreInputs, ReadsEachChannelFromItsOwnField) {
  FakeJoyState s = {};
  // Each field holds a different multiple of 256, so two swapped channels cannot pass: channel 6
  // holds 1792 and must read 7.
  for (int i = 0; i < 7; ++i) s.axes[i] = (i + 1) * 256u;
  dll::set_joystick(s);
  for (int32_t ch = 0; ch <= 6; ++ch)
    EXPECT_EQ(dll::fn<RegInt>("ea")(ch), ch + 1) << "channel " << ch;
}

TEST(CoreInputs, ButtonsReportBitsZeroToNineAsZeroOrOne) {
  struct Row { uint32_t word; int32_t channel; int32_t expected; };
  // 0x0201 has bits 0 and 9 set, the two ends of the valid range. Channel 10 must read 0 even
  // where its bit is set. With all bits set, an x86 shift, which uses only the low five bits of
  // its count, would give 1 for -1 or INT_MAX, so those rows need a real range check. The last row
  // wants 1, not the masked value 8.
  const Row rows[] = {
      {0x0201, 0, 1}, {0x0201, 1, 0}, {0x0201, 8, 0}, {0x0201, 9, 1},
      {0xFC00, 0, 0}, {0xFC00, 9, 0}, {0xFC00, 10, 0},
      {0xFFFFFFFF, 10, 0}, {0xFFFFFFFF, -1, 0}, {0xFFFFFFFF, INT_MAX, 0},
      {0x0008, 3, 1}};
  auto eb = dll::fn<RegInt>("eb");
  for (const Row& r : rows) {
    FakeJoyState s = {};
    s.buttons = r.word;
    dll::set_joystick(s);
    EXPECT_EQ(eb(r.channel), r.expected)
        << "word " << std::hex << r.word << " channel " << std::dec << r.channel;
  }
}

// The axes are at 65535, where a valid channel would read 255, so 777 can only be the out-of-range
// reply.
TEST(CoreInputs, OutOfRangeChannelsGetTheReplyAndStillQueryOnce) {
  dll::set_joystick(axes_all(65535));
  auto ea = dll::fn<RegInt>("ea");
  auto ead = dll::fn<RegDbl>("ead");
  for (int32_t ch : {7, -1, INT_MAX, INT_MIN}) {
    dll::joystick_counts(true);
    EXPECT_EQ(ea(ch), 777) << "channel " << ch;
    EXPECT_EQ(bits(ead(ch)), bits(777.0)) << "channel " << ch;
    const FakeJoyCounts c = dll::joystick_counts();
    // One query from ea and one from ead: the channel is refused without skipping the query.
    EXPECT_EQ(c.extended, 2u) << "channel " << ch;
    EXPECT_EQ(c.basic, 0u) << "channel " << ch;
  }
}

TEST(CoreInputs, EveryReadMakesOneFreshQueryWithAPreparedRecord) {
  dll::set_joystick(axes_all(512));
  dll::joystick_counts(true);
  dll::fn<RegInt>("ea")(0);
  dll::fn<RegDbl>("ead")(3);
  dll::fn<RegInt>("eb")(2);
  // Channel 12 is out of range for a button, yet it counts as the second basic query expected
  // below.
  dll::fn<RegInt>("eb")(12);
  FakeJoyCounts c = dll::joystick_counts();
  EXPECT_EQ(c.extended, 2u);
  EXPECT_EQ(c.basic, 2u);
  // 52 is the size of JOYINFOEX, thirteen DWORDs, and 255 is JOY_RETURNALL, which asks for all
  // axes, the hat and the buttons.
  EXPECT_EQ(c.last_size, 52u);
  EXPECT_EQ(c.last_flags, 255u);
  EXPECT_EQ(c.dirty_records, 0u);
  // Names query nothing.
  for (const char* name : {"nea", "nead", "neb"}) dll::fn<RegName>(name)(0);
  // The zero expected next covers the name calls alone, so it relies on the previous
  // joystick_counts() call having started the counts afresh.
  c = dll::joystick_counts();
  EXPECT_EQ(c.extended + c.basic, 0u);
  // Nothing is cached: a new position shows at once.
  dll::set_joystick(axes_all(1024));
  // 1024 / 256 = 4, where the earlier position of 512 would still give 2.
  EXPECT_EQ(dll::fn<RegInt>("ea")(0), 4);
}

TEST(CoreInputs, AFailingQueryReadsThePreparedZeros) {
  // The failing joystick holds full axes and pressed buttons, so any value taken from it would be
  // nonzero. A failure therefore reads as 0, not as the 777 given for a bad channel, and repeating
  // the reads must not change that.
  FakeJoyState s = axes_all(0xFFFFFFFF);
  s.buttons = 0xFFFF;
  s.fail = 1;
  dll::set_joystick(s);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(dll::fn<RegInt>("ea")(0), 0);
    EXPECT_EQ(bits(dll::fn<RegDbl>("ead")(6)), bits(0.0));
    EXPECT_EQ(dll::fn<RegInt>("eb")(0), 0);
  }
}

TEST(CoreNames, InputNamesAreFixedTextsWithOneEmptyName) {
  const char* analog[] = {"joystick X", "joystick Y", "joystick Z", "joystick R",
                          "joystick U", "joystick V", "joystick POV"};
  auto nea = dll::fn<RegName>("nea");
  auto nead = dll::fn<RegName>("nead");
  auto neb = dll::fn<RegName>("neb");
  for (int32_t ch = 0; ch < 7; ++ch) {
    EXPECT_STREQ(nea(ch), analog[ch]);
    // EXPECT_EQ on two char pointers compares addresses, not text: both name functions must hand
    // out the same string, and the same one on each call.
    EXPECT_EQ(nea(ch), nead(ch)) << "channel " << ch;
    EXPECT_EQ(nea(ch), nea(ch)) << "channel " << ch;
  }
  for (int32_t ch = 0; ch < 10; ++ch) {
    char expected[16];
    std::snprintf(expected, sizeof expected, "bouton %d", ch);
    EXPECT_STREQ(neb(ch), expected);
    EXPECT_EQ(neb(ch), neb(ch));
  }
  // This address is the reference for the rest of the test: every out-of-range name, for inputs
  // and outputs alike, must be this very pointer and not just another empty string.
  const char* empty = nea(7);
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty, "");
  for (int32_t ch : {7, -1, INT_MAX, INT_MIN}) {
    EXPECT_EQ(nea(ch), empty) << "channel " << ch;
    EXPECT_EQ(nead(ch), empty) << "channel " << ch;
  }
  for (int32_t ch : {10, -1, INT_MIN}) EXPECT_EQ(neb(ch), empty) << "channel " << ch;
  for (const char* name : {"nsa", "nsad", "nsb"})
    EXPECT_EQ(dll::fn<RegName>(name)(-1), empty) << name;
}

// The outputs live in one process-wide memory; this test walks them in
// order from the state recorded right after load.
TEST(CoreOutputs, RememberWhatWasWrittenChannelByChannel) {
  auto sa = dll::fn<RegIntInt>("sa");
  auto rsa = dll::fn<RegInt>("rsa");
  auto sad = dll::fn<RegIntDbl>("sad");
  auto rsad = dll::fn<RegDbl>("rsad");
  auto sb = dll::fn<RegIntInt>("sb");
  auto rsb = dll::fn<RegInt>("rsb");

  // Zero at load, as read before the first test ran.
  EXPECT_EQ(dll::load_state().rsa, 0);
  EXPECT_EQ(dll::load_state().rsad_bits, 0u);
  for (int32_t ch = 0; ch < 4; ++ch) EXPECT_EQ(dll::load_state().rsb[ch], 0) << "relay " << ch;
  // Other tests may have written since; start this walk from all off.
  for (int32_t ch = 0; ch < 4; ++ch) sb(ch, 0);

  struct SaRow { int32_t value; int32_t stored; };
  // sa returns the value as passed, while the memory keeps its low 16 bits: -1 becomes 65535,
  // 65536 becomes 0, and -777 becomes 65536 - 777 = 64759, written here as 65535 - 776.
  for (const SaRow r : {SaRow{300, 300}, {-1, 65535}, {65536, 0}, {-777, 65535 - 776}}) {
    EXPECT_EQ(sa(0, r.value), r.value);
    EXPECT_EQ(rsa(0), r.stored) << "value " << r.value;
  }
  // Stored values lie between 0 and 65535, so a -777 from rsa can only mean a refused channel. The
  // check after the loop shows that the refused writes of 5 left channel 0 alone.
  for (int32_t ch : {1, -1, INT_MAX, INT_MIN}) {
    EXPECT_EQ(sa(ch, 5), -777) << "channel " << ch;
    EXPECT_EQ(rsa(ch), -777) << "channel " << ch;
  }
  EXPECT_EQ(rsa(0), 65535 - 776);

  // The two analog memories are independent.
  EXPECT_EQ(bits(sad(0, 2.5)), bits(2.5));
  EXPECT_EQ(bits(rsad(0)), bits(2.5));
  EXPECT_EQ(rsa(0), 65535 - 776);
  // The integer write must leave the 2.5 in the double memory, just as the double write above left
  // the integer one.
  sa(0, 42);
  EXPECT_EQ(bits(rsad(0)), bits(2.5));
  EXPECT_EQ(bits(sad(1, 9.0)), bits(-777.0));
  EXPECT_EQ(bits(sad(INT_MIN, 9.0)), bits(-777.0));
  EXPECT_EQ(bits(rsad(1)), bits(-777.0));
  EXPECT_EQ(bits(rsad(0)), bits(2.5));
  // -777.0 is not reserved: it is stored like any value.
  EXPECT_EQ(bits(sad(0, -777.0)), bits(-777.0));
  EXPECT_EQ(bits(rsad(0)), bits(-777.0));

  struct SbRow { int32_t value; int32_t stored; };
  // Only exactly 1 switches a relay on; 2 and -1 switch it off, although sb still returns them
  // unchanged. A 1 comes before both, so the stored 0 is a real change and not a leftover.
  for (const SbRow r : {SbRow{1, 1}, {2, 0}, {1, 1}, {-1, 0}, {0, 0}, {1, 1}}) {
    EXPECT_EQ(sb(3, r.value), r.value);
    EXPECT_EQ(rsb(3), r.stored) << "value " << r.value;
  }
  // This sum is zero only because all four relays were switched off at the start of the walk.
  EXPECT_EQ(rsb(0) + rsb(1) + rsb(2), 0) << "writing relay 3 touched another";
  sb(1, 1);
  EXPECT_EQ(rsb(0), 0);
  EXPECT_EQ(rsb(1), 1);
  EXPECT_EQ(rsb(3), 1);
  for (int32_t ch : {4, -1, INT_MAX, INT_MIN}) {
    EXPECT_EQ(sb(ch, 1), -777) << "channel " << ch;
    EXPECT_EQ(rsb(ch), -777) << "channel " << ch;
  }
}

TEST(CoreNames, OutputNames) {
  auto nsa = dll::fn<RegName>("nsa");
  auto nsad = dll::fn<RegName>("nsad");
  auto nsb = dll::fn<RegName>("nsb");
  EXPECT_STREQ(nsa(0), "SA fictive");
  EXPECT_EQ(nsa(0), nsad(0));
  // There is a single analog output, so channel 1 is already out of range and gets the empty name.
  EXPECT_STREQ(nsa(1), "");
  const char* relays[] = {"relais A", "relais B", "relais C", "relais D"};
  for (int32_t ch = 0; ch < 4; ++ch) {
    EXPECT_STREQ(nsb(ch), relays[ch]);
    EXPECT_EQ(nsb(ch), nsb(ch));
  }
  EXPECT_STREQ(nsb(4), "");
}

TEST(CoreIdentification, TitleAndDetailAreFixedPointers) {
  auto titre = dll::fn<RegText>("titre");
  auto detail = dll::fn<RegText>("detail");
  EXPECT_STREQ(titre(), "Tarvik=joystick");
  EXPECT_STREQ(detail(),
               "pilote 32 bits pour Tarvik=joystick=gameport=manettes de jeu, "
               "par Vardoleau, 1er mars 2014");
  EXPECT_EQ(titre(), titre());
  // A stdcall callee removes its own arguments, four bytes for the int32_t forms and eight for the
  // double forms, so each pointer type must match its export or the stack is left unbalanced.
  auto titreparam = dll::fn<JOYDRV_STDCALL const char* (*)(int32_t)>("titreparam");
  auto detailparam = dll::fn<JOYDRV_STDCALL const char* (*)(int32_t)>("detailparam");
  auto titred = dll::fn<JOYDRV_STDCALL const char* (*)(double)>("titreparamdouble");
  auto detaild = dll::fn<JOYDRV_STDCALL const char* (*)(double)>("detailparamdouble");
  // The parameter has no influence: whatever the value, the result is the same address as from the
  // form without one.
  for (int32_t v : {0, -1, INT_MAX, INT_MIN}) {
    EXPECT_EQ(titreparam(v), titre()) << v;
    EXPECT_EQ(detailparam(v), detail()) << v;
  }
  // The patterns are zero, infinity, a signalling NaN and the smallest subnormal, doubles that
  // would be likely to upset an export that computed with its argument.
  for (uint64_t b : {0ull, 0x7FF0000000000000ull, 0x7FF4000000000000ull, 1ull}) {
    EXPECT_EQ(titred(dbl(b)), titre()) << std::hex << b;
    EXPECT_EQ(detaild(dbl(b)), detail()) << std::hex << b;
  }
}

}  // namespace
