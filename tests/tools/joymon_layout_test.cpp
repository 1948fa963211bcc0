// joymon's live table laid out for consoles from roomy to tiny: every line
// fits the width, the last row stays free for the cursor, and the compact
// table keeps the relays and the keys and says what it leaves out.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "joymon/layout.h"

namespace {

using joymon::layout;
using joymon::ScreenLine;
using joymon::View;

const char kNote[] = "every reading is 0: no joystick may be answering";

// A view with the driver's names and texts, a note, button 2 pressed and
// relay B on.
View sample_view() {
  View v;
  v.title = "Tarvik=joystick";
  v.detail =
      "pilote 32 bits pour Tarvik=joystick=gameport=manettes de jeu, par Vardoleau, 1er mars 2014";
  v.notes = {kNote};
  const char* const axes[] = {"X", "Y", "Z", "R", "U", "V", "POV"};
  for (int32_t ch = 0; ch < joymon::kAnalogCount; ++ch) {
    v.analog_names[ch] = std::string("joystick ") + axes[ch];
    v.s.ea[ch] = 40 * ch;
    v.s.ead[ch] = 40.0 * ch + 0.5;
  }
  for (int32_t ch = 0; ch < joymon::kButtonCount; ++ch) {
    v.button_names[ch] = "bouton " + std::to_string(ch);
    v.s.eb[ch] = ch == 2;
  }
  v.output_name = "SA fictive";
  v.s.rsa = 2;
  v.s.rsad = 2.5;
  for (int32_t ch = 0; ch < joymon::kRelayCount; ++ch) {
    v.relay_names[ch] = std::string("relais ") + static_cast<char>('A' + ch);
    v.s.rsb[ch] = ch == 1;
  }
  return v;
}

std::string joined(const std::vector<ScreenLine>& lines) {
  std::string text;
  for (const ScreenLine& l : lines) text += l.text + "\n";
  return text;
}

TEST(JoymonLayout, FitsTheConsole) {
  struct Row {
    const char* label;
    size_t width, height;
    bool full;
    std::vector<const char*> shown;
  };
  const Row rows[] = {
      {"roomy", 120, 50, true, {"bouton 9", "relais D", "keys: ", kNote, "Vardoleau"}},
      {"the smallest full table", 80, 24, true, {"bouton 9", "relais D", "keys: "}},
      {"a column short", 79, 40, false, {"relais D", "keys: ", "Vardoleau", "[2]"}},
      {"a row short", 80, 23, false, {"relais D", "keys: ", "[2]"}},
      {"60x20 keeps all but button names", 60, 20, false,
       {"relais D", "keys: ", kNote, "Vardoleau", "joystick POV", "not shown: button names;"}},
      {"40x12 keeps the note", 40, 12, false, {"every reading is 0", "not shown:"}},
      {"20x5", 20, 5, false, {"not shown:"}},
      {"1x1: one letter of what is not shown", 1, 1, false, {}},
  };
  const View v = sample_view();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    const std::vector<ScreenLine> lines = layout(v, row.width, row.height);
    const std::string text = joined(lines);
    SCOPED_TRACE(text);
    EXPECT_LE(lines.size(), row.height > 1 ? row.height - 1 : 1);
    for (const ScreenLine& l : lines) {
      EXPECT_LE(l.text.size(), row.width) << l.text;
      for (const joymon::Span& sp : l.spans) EXPECT_LE(sp.from + sp.length, l.text.size()) << l.text;
    }
    if (row.width > 1) {
      EXPECT_EQ(text.find("not shown") == std::string::npos, row.full);
    }
    for (const char* s : row.shown) EXPECT_NE(text.find(s), std::string::npos) << s;
  }
}

TEST(JoymonLayout, BarsFollowTheAxis) {
  struct Row {
    int32_t ea;
    const char* bar;
  };
  const Row rows[] = {{0, "[..................]"},
                      {128, "[#########.........]"},
                      {255, "[##################]"},
                      {777, "[##################]"}};
  View v = sample_view();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.ea);
    v.s.ea[0] = row.ea;
    bool found = false;
    for (const ScreenLine& l : layout(v, 80, 40))
      if (l.text.find("joystick X") != std::string::npos)
        found = l.text.find(row.bar) != std::string::npos;
    EXPECT_TRUE(found);
  }
}

TEST(JoymonLayout, HatDirection) {
  // The hat reads hundredths of a degree / 256, 65535 / 256 when centred.
  struct Row {
    double hundredths;
    const char* text;
  };
  const Row rows[] = {{0, "up 0.00"},           {4500, "up-right 45.00"},
                      {9000, "right 90.00"},    {20249, "down 202.49"},
                      {20250, "down-left 202.50"}, {31500, "up-left 315.00"},
                      {35999, "up 359.99"},     {36000, "centred"},
                      {65535, "centred"}};
  for (const Row& row : rows)
    EXPECT_EQ(joymon::hat_direction(row.hundredths / 256.0), row.text) << row.hundredths;
}

}  // namespace
