// Text arguments that end at the last byte of committed memory, before a
// page that may not be touched, through the text forms of the driver.
#include <gtest/gtest.h>

#include <string>

#include "dll_fixture.h"
#include "exception_watch.h"
#include "page_end.h"

namespace {

// Texts whose last byte is the last committed one: each is read up to its
// zero and no further, and never past 256 bytes when no zero comes. The
// channel texts end in 6, so only a complete reading names channel 6.
TEST(TextArguments, TextsEndingAtTheLastCommittedByteAreReadNoFurther) {
  struct Row {
    const char* label;
    bool terminated;
    std::string value;        // given to csadstr("0", value)
    const char* value_text;   // what csadstr writes: the value it read
    std::string channel;      // given to stdneadstr
    int channel_read;         // the channel whose name it must give
  };
  const std::string blanks_250(250, ' ');
  const Row rows[] = {
      {"short", true, "12", " 1.20000000000000E+001", "6", 6},
      {"empty", true, "", " 0.00000000000000E+000", "", 0},
      {"255 characters", true, blanks_250 + "12345", " 1.23450000000000E+004",
       blanks_250 + "    6", 6},
      {"256 characters", true, blanks_250 + " 12345", " 0.00000000000000E+000",
       blanks_250 + "     6", 0},
      {"256 bytes, no zero", false, blanks_250 + " 12345", " 0.00000000000000E+000",
       blanks_250 + "     6", 0},
      {"tiny", true, "1e-99999", " 0.00000000000000E+000", "6e-99999", 0},
      // An infinite channel names no channel: the empty name, as for 7.
      {"beyond the double range", true, "-1e400", "                  -Inf", "6e400", 7},
  };
  auto csadstr = JOY_FN(csadstr);
  auto stdneadstr = JOY_FN(stdneadstr);
  auto nead = JOY_FN(nead);
  rel::ExceptionWatch watch;
  for (const Row& row : rows) {
    // The zero, when there is one, is the last committed byte.
    const size_t zero = row.terminated ? 1 : 0;
    const rel::PageEnd value(row.value.c_str(), row.value.size() + zero);
    const rel::PageEnd channel(row.channel.c_str(), row.channel.size() + zero);
    ASSERT_NE(value.data(), nullptr);
    ASSERT_NE(channel.data(), nullptr);
    rel::g_current_call = row.label;
    EXPECT_STREQ(csadstr("0", value.data()), row.value_text) << row.label;
    EXPECT_EQ(stdneadstr(channel.data()), nead(row.channel_read)) << row.label;
  }
  rel::g_current_call = "(no driver call)";
  EXPECT_EQ(watch.fp_faults(), 0);
}

}  // namespace
