// The text forms of the driver: number texts through the exports, the
// per-thread text buffer, and the same texts whatever the caller's
// floating-point state (the x87 control word, or MXCSR and the x87 control
// word on x86-64).
#include <gtest/gtest.h>

#include <string>

#include "host_calls.h"

namespace {

using namespace t;

FakeJoyState joystick_with(uint32_t axis_field, uint32_t buttons) {
  FakeJoyState s = {};
  for (auto& a : s.axes) a = axis_field;
  s.buttons = buttons;
  return s;
}

TEST(TextForms, ValueFormsThroughTheExports) {
  // Every axis reads 32767 / 256 = 127.99609375, and the mask 0x0008 presses button 3 alone, so
  // channel 2 shows a released one.
  dll::set_joystick(joystick_with(32767, 0x0008));
  auto stdeadstr = JOY_FN(stdeadstr);
  auto ceadstr = JOY_FN(ceadstr);
  auto csadstr = JOY_FN(csadstr);
  auto stdsadstr = JOY_FN(stdsadstr);
  auto cebstr = JOY_FN(cebstr);
  auto stdsbstr = JOY_FN(stdsbstr);
  auto rsad = JOY_FN(rsad);
  auto rsb = JOY_FN(rsb);

  struct Row { const char* label; std::string got; const char* expected; };
  // The calls run in the order of the rows, and got copies each text before the next call replaces
  // the thread's buffer. The rows also write: relay 1 is still on when it is read back below. A
  // channel that does not exist gives 777 from a reading and -777 from a sending.
  const Row rows[] = {
      {"stdeadstr 9", stdeadstr("9"), " 7.77000000000000E+002"},
      {"stdeadstr 2", stdeadstr("2"), " 1.27996093750000E+002"},
      {"ceadstr 2", ceadstr("2"), " 1.27996093750000E+002"},
      {"stdeadstr null reads channel 0", stdeadstr(nullptr), " 1.27996093750000E+002"},
      {"stdeadstr x reads channel 0", stdeadstr("x"), " 1.27996093750000E+002"},
      {"csadstr 0 3.5", csadstr("0", "3.5"), " 3.50000000000000E+000"},
      {"csadstr 1 3.5", csadstr("1", "3.5"), "-7.77000000000000E+002"},
      {"stdsadstr 0 -0", stdsadstr("0", "-0"), "-0.00000000000000E+000"},
      {"cebstr 3 pressed", cebstr("3"), " 1.00000000000000E+000"},
      {"cebstr 2 released", cebstr("2"), " 0.00000000000000E+000"},
      {"stdsbstr 1 1", stdsbstr("1", "1"), " 1.00000000000000E+000"},
      {"stdsbstr 4 1", stdsbstr("4", "1"), "-7.77000000000000E+002"},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.expected) << r.label;

  EXPECT_EQ(rsb(1), 1) << "stdsbstr 1 1 switched relay B on";
  csadstr("0", "3.5");
  EXPECT_EQ(bits(rsad(0)), bits(3.5));
  EXPECT_EQ(std::string(csadstr("0", "3,5")), " 0.00000000000000E+000");
  EXPECT_EQ(bits(rsad(0)), bits(0.0)) << "a decimal comma sends 0";
}

// EXPECT_EQ on two char pointers compares addresses, so these checks ask for the very pointer that
// the numeric form returns, not just an equal text.
TEST(TextForms, NameFormsPassTheNameOn) {
  auto stdnsadstr = JOY_FN(stdnsadstr);
  auto cneadstr = JOY_FN(cneadstr);
  auto stdnebstr = JOY_FN(stdnebstr);
  auto cnsbstr = JOY_FN(cnsbstr);
  EXPECT_STREQ(stdnsadstr("0"), "SA fictive");
  EXPECT_EQ(stdnsadstr("0"), JOY_FN(nsad)(0));
  const char* empty = stdnsadstr("1");
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty, "");
  // Channels without a name share one empty text, even across different name forms.
  EXPECT_EQ(empty, JOY_FN(nea)(7));
  EXPECT_EQ(cneadstr("6"), JOY_FN(nead)(6));
  EXPECT_EQ(stdnebstr("9"), JOY_FN(neb)(9));
  EXPECT_EQ(cnsbstr("3"), JOY_FN(nsb)(3));
  // A name form leaves the thread's number text alone.
  const char* text = JOY_FN(stdeadstr)("9");
  // The copy is needed because text points into the thread's buffer: comparing the buffer with
  // itself would pass whatever had been written there.
  const std::string before = text;
  stdnsadstr("0");
  cnsbstr("2");
  EXPECT_EQ(std::string(text), before);
}

// Carries the function into the other thread and the text's address out of it.
struct OtherThread {
  JOY_FN_TYPE(stdeadstr) read;
  const char* text;
};

DWORD WINAPI read_in_other_thread(void* p) {
  auto* s = static_cast<OtherThread*>(p);
  // Only the address is kept; the test compares it and does not read the text behind it after the
  // thread has ended.
  s->text = s->read("1");
  return 0;
}

TEST(TextForms, OneBufferPerThreadAndArgumentsReadFirst) {
  dll::set_joystick(joystick_with(512, 0));
  auto stdeadstr = JOY_FN(stdeadstr);
  auto csadstr = JOY_FN(csadstr);
  auto rsad = JOY_FN(rsad);
  const char* first = stdeadstr("0");
  EXPECT_STREQ(first, " 2.00000000000000E+000");
  // The previous result fed straight back as the value argument.
  const char* second = csadstr("0", first);
  // The argument lies in the buffer that receives the result, so the value has to be read before
  // any of the new text is written.
  EXPECT_EQ(second, first) << "one buffer per thread";
  EXPECT_STREQ(second, " 2.00000000000000E+000");
  EXPECT_EQ(bits(rsad(0)), bits(2.0));
  EXPECT_EQ(std::string(stdeadstr("9")), " 7.77000000000000E+002");
  EXPECT_STREQ(first, " 7.77000000000000E+002") << "the second text replaces the first";

  // A call in another thread leaves this thread's text unchanged.
  OtherThread shared = {stdeadstr, nullptr};
  HANDLE th = CreateThread(nullptr, 0, read_in_other_thread, &shared, 0, nullptr);
  // shared lives on this stack and is filled by the thread, so the wait must come before it is
  // read or goes out of scope.
  WaitForSingleObject(th, INFINITE);
  CloseHandle(th);
  // Different addresses show that the other thread had a buffer of its own.
  EXPECT_NE(shared.text, first);
  EXPECT_STREQ(first, " 7.77000000000000E+002");
}

TEST(TextForms, SameTextsInEveryFloatingPointState) {
  // Each axis reads 4294967295 / 256 = 16777215.99609375, which has 16 significant digits where
  // the text shows 15. The digit dropped is an exact 5, so a conversion that followed the caller's
  // rounding mode would change the last digit shown.
  dll::set_joystick(joystick_with(4294967295u, 0x0001));
  struct Call { const char* name; const char* a; const char* b; };
  // The values sit where the state could show: 1e-320 and 4.94065645841247E-324 are subnormal,
  // which FTZ or DAZ would turn into 0; 1e400 and 1.79769313486232E+308 lie beyond the largest
  // double; 999999999999999.5 is a tie at the fifteenth digit.
  const Call calls[] = {
      {"stdeadstr", "0", nullptr},        {"stdeadstr", "9", nullptr},
      {"csadstr", "0", "77.77"},          {"csadstr", "0", "1e-320"},
      {"csadstr", "0", "1e400"},          {"csadstr", "0", "-1e400"},
      {"csadstr", "0", "0.09999999999999978"},
      {"csadstr", "0", "1.79769313486232E+308"},
      {"csadstr", "0", "4.94065645841247E-324"},
      {"csadstr", "0", "999999999999999.5"}, {"csadstr", "0", "2.5e-10"},
      {"stdsbstr", "2", "1"},             {"stdsbstr", "0", "1e300"},
      {"stdebstr", "0", nullptr},          {"stdsadstr", "1e300", "5"}};
  for (const Call& c : calls) {
    probe::ArgValues a;
    a.text = c.a;
    a.value_text = c.b;
    // The text in the default state is the reference for the others, so this test shows that the
    // texts agree, not that they are right.
    const HostResult ref = host_call(c.name, a);
    // Copied at once, since the calls below may write to the same buffer.
    const std::string expected = reinterpret_cast<const char*>(result_word(ref));
    const std::string label = std::string(c.name) + "(" + c.a + ", " + (c.b ? c.b : "") + ")";
    // Every rounding mode, with the exceptions masked or unmasked, at every
    // x87 precision (on x86-64 with FTZ and DAZ and x87 words to ignore).
    for_each_fp_state(every_fp_state(), [&](const FpState& s) {
      const HostResult r = host_call(c.name, a, s);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(result_word(r))), expected) << label;
      // The driver may change the state while it works, but must hand back the one it was called
      // in.
      EXPECT_EQ(state_fault(r, s), "") << label;
    });
  }
}

}  // namespace
