// The channel logic against the in-process fake joystick source.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "core/channels.h"
#include "fake_source.h"

namespace {

uint64_t bits(double d) {
  uint64_t b;
  std::memcpy(&b, &d, 8);
  return b;
}

class Channels : public testing::Test {
 protected:
  void SetUp() override { fake::reset(); }
};

TEST_F(Channels, ScalingOfAFieldByTheIntegerAndTheDoubleRead) {
  struct Row { uint32_t field; int32_t ea; double ead; };
  const Row rows[] = {{0, 0, 0.0},
                      {255, 0, 0.99609375},
                      {256, 1, 1.0},
                      {32767, 127, 127.99609375},
                      {32768, 128, 128.0},
                      {65535, 255, 255.99609375},
                      {65536, 256, 256.0},
                      {4294967295u, 16777215, 16777215.99609375},
                      {27000, 105, 105.46875}};
  for (const Row& r : rows)
    for (int32_t ch = 0; ch < 7; ++ch) {
      fake::reset();
      fake::joystick.axes[ch] = r.field;
      EXPECT_EQ(ea(ch), r.ea) << "field " << r.field << " channel " << ch;
      EXPECT_EQ(bits(ead(ch)), bits(r.ead)) << "field " << r.field << " channel " << ch;
    }
}

TEST_F(Channels, ButtonWords) {
  struct Row { uint32_t word; int32_t channel; int32_t pressed; };
  const Row rows[] = {{0x0201, 0, 1}, {0x0201, 9, 1}, {0x0201, 1, 0}, {0x0201, 8, 0},
                      {0xFC00, 0, 0}, {0xFC00, 9, 0}, {0xFFFF, 10, 0}};
  for (const Row& r : rows) {
    fake::joystick.buttons = r.word;
    EXPECT_EQ(eb(r.channel), r.pressed) << std::hex << r.word << " ch " << r.channel;
  }
  fake::joystick.buttons = 0x03FF;
  for (int32_t ch = 0; ch < 10; ++ch) EXPECT_EQ(eb(ch), 1) << "never the bit's weight";
}

TEST_F(Channels, OutOfRangeReplies) {
  fake::joystick.buttons = 0xFFFFFFFF;
  for (int32_t ch : {7, 10, -1, INT_MAX, INT_MIN}) {
    EXPECT_EQ(ea(ch), 777) << ch;
    EXPECT_EQ(bits(ead(ch)), bits(777.0)) << ch;
    EXPECT_STREQ(nea(ch), "") << ch;
    EXPECT_EQ(nea(ch), nead(ch)) << ch;
  }
  for (int32_t ch : {10, -1, INT_MAX, INT_MIN}) {
    EXPECT_EQ(eb(ch), 0) << ch;
    EXPECT_STREQ(neb(ch), "") << ch;
  }
  for (int32_t ch : {1, -1, INT_MAX, INT_MIN}) {
    EXPECT_EQ(sa(ch, 1), -777) << ch;
    EXPECT_EQ(rsa(ch), -777) << ch;
    EXPECT_EQ(bits(sad(ch, 1.0)), bits(-777.0)) << ch;
    EXPECT_EQ(bits(rsad(ch)), bits(-777.0)) << ch;
    EXPECT_STREQ(nsa(ch), "") << ch;
  }
  for (int32_t ch : {4, -1, INT_MAX, INT_MIN}) {
    EXPECT_EQ(sb(ch, 1), -777) << ch;
    EXPECT_EQ(rsb(ch), -777) << ch;
    EXPECT_STREQ(nsb(ch), "") << ch;
  }
  // One shared empty name.
  EXPECT_EQ(nea(7), neb(10));
  EXPECT_EQ(nea(7), nsb(4));
}

TEST_F(Channels, AFailingSourceGivesThePreparedContents) {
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
  struct SaRow { int32_t value; int32_t stored; };
  for (const SaRow r : {SaRow{300, 300}, {-1, 65535}, {65536, 0}, {INT_MIN, 0}}) {
    EXPECT_EQ(sa(0, r.value), r.value);
    EXPECT_EQ(rsa(0), r.stored) << r.value;
  }
  sa(0, 7);
  EXPECT_EQ(bits(sad(0, 2.5)), bits(2.5));
  EXPECT_EQ(rsa(0), 7) << "sad must not touch the integer memory";
  sa(0, 9);
  EXPECT_EQ(bits(rsad(0)), bits(2.5)) << "sa must not touch the double memory";

  struct SbRow { int32_t value; int32_t stored; };
  for (const SbRow r : {SbRow{1, 1}, {2, 0}, {1, 1}, {-1, 0}, {0, 0}, {INT_MIN, 0}}) {
    EXPECT_EQ(sb(2, r.value), r.value);
    EXPECT_EQ(rsb(2), r.stored) << r.value;
  }
  sb(0, 1);
  sb(1, 0);
  sb(3, 1);
  EXPECT_EQ(rsb(0), 1);
  EXPECT_EQ(rsb(1), 0);
  EXPECT_EQ(rsb(3), 1);
}

TEST_F(Channels, NamesAreStablePointers) {
  EXPECT_STREQ(nea(6), "joystick POV");
  EXPECT_STREQ(neb(9), "bouton 9");
  EXPECT_STREQ(nsad(0), "SA fictive");
  EXPECT_STREQ(nsb(3), "relais D");
  for (int32_t ch = -2; ch < 12; ++ch) {
    EXPECT_EQ(nea(ch), nead(ch)) << ch;
    EXPECT_EQ(neb(ch), neb(ch)) << ch;
    EXPECT_EQ(nsa(ch), nsad(ch)) << ch;
  }
  EXPECT_EQ(titre(), titreparam(5));
  EXPECT_EQ(detail(), detailparamdouble(1.0));
}

}  // namespace
