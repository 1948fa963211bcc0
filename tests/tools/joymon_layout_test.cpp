// joymon's live table laid out for consoles from roomy to tiny: every line
// fits the width, the last row stays free for the cursor, 80x24 shows
// everything, and the compact table drops whole sections in a fixed order
// and says which.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "joymon/layout.h"

namespace {

using joymon::layout;
using joymon::ScreenLine;
using joymon::View;

const char kNote[] = "no reading: joystick 0 does not answer winmm (no such joystick, code 165)";
const char kSecondNote[] = "no joystick answers winmm (ids 0-15): joymon joysim32.dll simulates one";

// A view with the driver's names and texts, button 2 pressed and relay B
// on; with `notes`, the two notes of a driver whose joystick does not answer.
View sample_view(bool notes) {
  View v;
  v.title = "Tarvik=joystick";
  v.path = "C:\\drivers\\joydrv32.dll";
  v.reads = "joystick 0";
  v.detail =
      "pilote 32 bits pour Tarvik=joystick=gameport=manettes de jeu, par Vardoleau, 1er mars 2014";
  v.no_reading = notes;
  if (notes) v.notes = {kNote, kSecondNote};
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

// Returns the line number of the first line holding a text, or -1.
int line_of(const std::vector<ScreenLine>& lines, const std::string& text) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].text.find(text) != std::string::npos) return static_cast<int>(i);
  return -1;
}

TEST(JoymonLayout, FitsTheConsole) {
  struct Row {
    const char* label;
    bool notes;
    size_t width, height;
    bool full;
    std::vector<const char*> shown;
  };
  const Row rows[] = {
      {"roomy", true, 120, 50, true, {"bouton 9", "relais D", "keys: ", kNote, "Vardoleau"}},
      {"80x24 with no joystick shows everything", true, 80, 24, true,
       {"bouton 9", "relais D", "keys: ", kNote, kSecondNote, "Vardoleau", "joydrv32.dll reads "
        "joystick 0", "no reading"}},
      {"80x24 with a joystick", false, 80, 24, true, {"bouton 9", "relais D", "keys: ", "[#]"}},
      {"a column short", true, 79, 40, false,
       {"relais D", "keys: ", "Vardoleau", "[2]", kNote, "no room for button names;"}},
      {"60x24 keeps all but button names", true, 60, 24, false,
       {"relais D", "keys: ", "joydrv32.dll", "Vardoleau", "simulates one",
        "no room for button names;"}},
      {"60x20 drops the detail, then the path", true, 60, 20, false,
       {"relais D", "keys: ", "joystick POV", "no room for button names, the detail and the "
        "path;"}},
      {"40x12 keeps the relays", true, 40, 12, false, {"relais D", "more at 80x22"}},
      {"20x5 keeps the title and says where all shows", true, 20, 5, false,
       {"joymon", "more at 80x22"}},
      {"1x1: one letter of the note", true, 1, 1, false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    const View v = sample_view(row.notes);
    const std::vector<ScreenLine> lines = layout(v, row.width, row.height);
    const std::string text = joined(lines);
    SCOPED_TRACE(text);
    EXPECT_LE(lines.size(), row.height > 1 ? row.height - 1 : 1);
    for (const ScreenLine& l : lines) {
      EXPECT_LE(l.text.size(), row.width) << l.text;
      for (const joymon::Span& sp : l.spans) EXPECT_LE(sp.from + sp.length, l.text.size()) << l.text;
    }
    if (row.width > 1) {
      EXPECT_EQ(text.find("no room") == std::string::npos &&
                text.find("more at") == std::string::npos, row.full);
    }
    for (const char* s : row.shown) EXPECT_NE(text.find(s), std::string::npos) << s;
  }
}

// The header keeps one order in every layout, and the compact table gives
// its sections up in one fixed order as the console shrinks.
TEST(JoymonLayout, DropsWholeSectionsInOrder) {
  const std::vector<std::string> order = {"the detail", "the path", "the keys (q quits)",
                                          "the notes", "the analog output", "the analog inputs",
                                          "the buttons"};
  const View v = sample_view(true);
  size_t dropped_before = 0;
  for (size_t height = 40; height >= 3; --height) {
    for (size_t width : {60u, 80u}) {
      SCOPED_TRACE(testing::Message() << width << "x" << height);
      const std::vector<ScreenLine> lines = layout(v, width, height);
      const std::string text = joined(lines);
      SCOPED_TRACE(text);
      // The header's order: title, path, detail, notes.
      const int title = line_of(lines, "joymon - "), path = line_of(lines, "joydrv32.dll reads"),
                detail = line_of(lines, "pilote"), note = line_of(lines, "no reading: ");
      EXPECT_EQ(title, 0);
      if (path >= 0 && detail >= 0) { EXPECT_LT(path, detail); }
      if (detail >= 0 && note >= 0) { EXPECT_LT(detail, note); }
      if (path >= 0 && note >= 0) { EXPECT_LT(path, note); }
      if (width != 60) continue;
      // Every section the note names comes before those it does not; a
      // short note names none of them and shows where everything shows.
      std::string said;
      for (const ScreenLine& l : lines) said += l.text + " ";
      if (said.find("more at 80x22") != std::string::npos) continue;
      size_t dropped = 0;
      while (dropped < order.size() && said.find(order[dropped]) != std::string::npos) ++dropped;
      for (size_t i = dropped; i < order.size(); ++i)
        EXPECT_EQ(said.find(order[i]), std::string::npos) << order[i];
      EXPECT_GE(dropped, dropped_before) << "a smaller console shows more";
      dropped_before = dropped;
      if (height >= 6) { EXPECT_NE(text.find("relais D"), std::string::npos); }
      if (height >= 3) { EXPECT_NE(text.find("joymon - "), std::string::npos); }
    }
  }
  EXPECT_GE(dropped_before, 4u) << "the smallest consoles drop the notes";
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
  View v = sample_view(false);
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
  const Row rows[] = {{0, "up 0.00 deg"},           {4500, "up-right 45.00 deg"},
                      {9000, "right 90.00 deg"},    {20249, "down 202.49 deg"},
                      {20250, "down-left 202.50 deg"}, {31500, "up-left 315.00 deg"},
                      {35999, "up 359.99 deg"},     {36000, "centred"},
                      {65535, "centred"}};
  for (const Row& row : rows)
    EXPECT_EQ(joymon::hat_direction(row.hundredths / 256.0), row.text) << row.hundredths;
}

}  // namespace
