// The screen of joymon's live table as data: what one refresh shows, and
// its layout into lines that fit a console of a given size. No console
// calls here; the console draws the lines it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "channel_driver.h"

namespace joymon {

using tools::kAnalogCount;
using tools::kButtonCount;
using tools::kHatChannel;
using tools::kRelayCount;
using tools::Snapshot;
static_assert(kRelayCount % 2 == 0, "the full table shows the relays in two columns");

// Everything one refresh shows: the driver's texts and channel names, the
// readings, and the notes that explain them (a simulated joystick, a
// joystick that does not answer).
struct View {
  std::string title, path, detail;  // path: the module loaded
  std::string reads;                // which joystick it reads, in words
  bool no_reading;                  // its joystick does not answer winmm
  std::vector<std::string> notes;
  std::string analog_names[kAnalogCount], button_names[kButtonCount], output_name,
      relay_names[kRelayCount];
  Snapshot s;
};

// How a part of the screen is shown; the console maps each to its colours.
enum class Tone : uint8_t { Normal, Heading, Lit, Warn };

// A part of a line in a tone of its own, as a pressed button.
struct Span {
  size_t from, length;
  Tone tone;
};

struct ScreenLine {
  std::string text;
  Tone tone;
  std::vector<Span> spans;
};

// The smallest console that shows the full table of a view.
struct Size {
  size_t width, height;
};

// Lays a view out for a console of width x height characters: the full
// table when it fits, else a compact one that drops whole sections in a
// fixed order (detail, path, keys, notes, output, axes, buttons) and ends
// with a line naming what it leaves out. The header keeps one order in
// every layout: title, path, detail, notes. Every line fits the width, and
// the lines leave the last row free, so the cursor can stand below them.
std::vector<ScreenLine> layout(const View& v, size_t width, size_t height);

// Returns the console size from which layout shows the full table.
Size full_size(const View& v);

// Returns the help line of the keys, as the full table shows it.
std::string keys_help();

using tools::hat_direction;

}  // namespace joymon
