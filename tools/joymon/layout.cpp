#include "layout.h"

#include <algorithm>

#include "tool_support.h"

namespace joymon {
namespace {

using tools::format;

// The full table: the analog block on the left with a bar (or the hat's
// direction) beside each input, the buttons in a column on the right.
constexpr size_t kFullWidth = 80;
constexpr size_t kBarColumn = 39;
constexpr size_t kBarWidth = 20;
constexpr size_t kButtonColumn = 61;
// The compact table: one line per analog input, the buttons and the relays
// on a line each.
constexpr size_t kCompactNameWidth = 12;
constexpr size_t kMinBarWidth = 7;

// The key help, in full and short.
std::string full_keys() {
  return format("keys: 0-%d switch a relay (sb)  + - or Up Down step the analog output (sad)  "
                "q or Esc quits", kRelayCount - 1);
}
std::string compact_keys() {
  return format("keys: 0-%d relay  + - output  q Esc quit", kRelayCount - 1);
}

// Splits a text into lines of at most width characters, at blanks where
// it can.
std::vector<std::string> wrap(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  if (width == 0) return lines;
  size_t start = 0;
  while (text.size() - start > width) {
    size_t cut = text.rfind(' ', start + width);
    if (cut == std::string::npos || cut <= start) cut = start + width;
    lines.push_back(text.substr(start, cut - start));
    start = cut < text.size() && text[cut] == ' ' ? cut + 1 : cut;
  }
  lines.push_back(text.substr(start));
  return lines;
}

// Adds a text as lines of at most width characters.
void add_wrapped(std::vector<ScreenLine>* out, const std::string& text, size_t width,
                 Tone tone) {
  for (std::string& l : wrap(text, width)) out->push_back({std::move(l), tone, {}});
}

// Draws a reading of 0 to 255 as a bar of the given width, brackets included.
std::string bar(int32_t ea, size_t width) {
  const size_t inner = width - 2;
  const size_t value = static_cast<size_t>(std::clamp(ea, 0, 255));
  const size_t fill = (value * inner + 127) / 255;
  return "[" + std::string(fill, '#') + std::string(inner - fill, '.') + "]";
}

// What stands beside an analog input: a bar for an axis, the direction for
// the hat (without its angle when that does not fit).
std::string gauge(const Snapshot& s, int32_t ch, size_t width) {
  if (ch != kHatChannel) return bar(s.ea[ch], width);
  const std::string direction = hat_direction(s.ead[ch]);
  return direction.size() <= width ? direction : direction.substr(0, direction.find(' '));
}

// Puts a block beside a line at a column, keeping the block's tones.
void place(ScreenLine* line, size_t column, const ScreenLine& block) {
  line->text.resize(column, ' ');
  line->spans.push_back({column, block.text.size(), block.tone});
  for (const Span& sp : block.spans)
    line->spans.push_back({column + sp.from, sp.length, sp.tone});
  line->text += block.text;
}

// One cell of a line of cells, as a button or a relay, with the part of it
// that lights up when it is on.
struct Cell {
  std::string text;
  size_t lit_from, lit_length;
};

// Lays cells out after a label, each after the separator, as many to a
// line as the width holds, the following lines indented under the first.
void add_cells(std::vector<ScreenLine>* out, const std::string& label,
               const std::vector<Cell>& cells, const std::string& separator, size_t width) {
  ScreenLine line = {label, Tone::Normal, {}};
  for (const Cell& c : cells) {
    if (line.text.size() > label.size() &&
        line.text.size() + separator.size() + c.text.size() > width) {
      out->push_back(line);
      line = {std::string(label.size(), ' '), Tone::Normal, {}};
    }
    line.text += separator;
    if (c.lit_length > 0) line.spans.push_back({line.text.size() + c.lit_from, c.lit_length, Tone::Lit});
    line.text += c.text;
  }
  out->push_back(line);
}

// Cuts every line to the width; returns whether any line lost characters.
bool cut_to_width(std::vector<ScreenLine>* lines, size_t width) {
  bool cut = false;
  for (ScreenLine& l : *lines)
    if (l.text.size() > width) {
      l.text.resize(width);
      cut = true;
    }
  return cut;
}

// Lays out the full table, for a console of kFullWidth columns or more.
std::vector<ScreenLine> full_layout(const View& v, size_t width) {
  std::vector<ScreenLine> out;
  out.push_back({"joymon - " + v.title, Tone::Heading, {}});
  add_wrapped(&out, v.detail, width, Tone::Normal);
  for (const std::string& note : v.notes) add_wrapped(&out, note, width, Tone::Warn);
  // The path of the module loaded stands between the texts and the table.
  if (v.path.empty())
    out.push_back({"", Tone::Normal, {}});
  else
    add_wrapped(&out, v.path, width, Tone::Normal);

  const Snapshot& s = v.s;
  std::vector<ScreenLine> left, right;
  left.push_back({format("%-20s%4s %13s", "analog inputs", "ea", "ead"), Tone::Heading, {}});
  for (int32_t ch = 0; ch < kAnalogCount; ++ch) {
    ScreenLine l = {format("  %d  %-14.14s %4d %13.8f ", ch, v.analog_names[ch].c_str(),
                           s.ea[ch], s.ead[ch]), Tone::Normal, {}};
    l.text.resize(kBarColumn, ' ');
    l.text += gauge(s, ch, kBarWidth);
    left.push_back(l);
  }
  left.push_back({"", Tone::Normal, {}});
  left.push_back({format("%-20s%4s %13s", "analog output", "rsa", "rsad"), Tone::Heading, {}});
  left.push_back({format("  0  %-14.14s %4d %13.8f", v.output_name.c_str(), s.rsa, s.rsad),
                  Tone::Normal, {}});
  right.push_back({"buttons      eb", Tone::Heading, {}});
  for (int32_t ch = 0; ch < kButtonCount; ++ch) {
    ScreenLine l = {format("%d %-10.10s [%c]", ch, v.button_names[ch].c_str(),
                           s.eb[ch] ? '#' : ' '), Tone::Normal, {}};
    if (s.eb[ch]) l.spans.push_back({l.text.size() - 3, 3, Tone::Lit});
    right.push_back(l);
  }
  for (size_t row = 0; row < left.size() || row < right.size(); ++row) {
    ScreenLine l = row < left.size() ? left[row] : ScreenLine{"", Tone::Normal, {}};
    if (row < right.size()) place(&l, kButtonColumn, right[row]);
    out.push_back(l);
  }

  out.push_back({"", Tone::Normal, {}});
  out.push_back({"relays                 rsb", Tone::Heading, {}});
  for (int32_t row = 0; row < kRelayCount / 2; ++row) {
    ScreenLine l = {"", Tone::Normal, {}};
    for (int32_t ch : {row, row + kRelayCount / 2}) {
      l.text += format("  %d  %-10.10s  ", ch, v.relay_names[ch].c_str());
      if (s.rsb[ch]) l.spans.push_back({l.text.size(), 2, Tone::Lit});
      l.text += s.rsb[ch] ? "on      " : "off     ";
    }
    out.push_back(l);
  }
  out.push_back({"", Tone::Normal, {}});
  add_wrapped(&out, full_keys(), width, Tone::Normal);
  cut_to_width(&out, width);  // a long title
  return out;
}

// Joins the names of what the compact table leaves out into one line.
std::string not_shown_line(const std::vector<std::string>& parts, Size full) {
  std::string text = "not shown:";
  for (size_t i = 0; i < parts.size(); ++i) text += (i ? ", " : " ") + parts[i];
  return text + format("; %ux%u shows all", static_cast<unsigned>(full.width), static_cast<unsigned>(full.height));
}

// Lays out the compact table, ending with what it leaves out.
std::vector<ScreenLine> compact_layout(const View& v, size_t width, size_t height) {
  const Snapshot& s = v.s;
  std::vector<ScreenLine> head, detail, table, keys;
  head.push_back({"joymon - " + v.title, Tone::Heading, {}});
  for (const std::string& note : v.notes) add_wrapped(&head, note, width, Tone::Warn);
  add_wrapped(&detail, v.path, width, Tone::Normal);
  add_wrapped(&detail, v.detail, width, Tone::Normal);

  for (int32_t ch = 0; ch < kAnalogCount; ++ch) {
    ScreenLine l = {format("%d %-*.*s %3d %12.8f", ch, static_cast<int>(kCompactNameWidth),
                           static_cast<int>(kCompactNameWidth), v.analog_names[ch].c_str(),
                           s.ea[ch], s.ead[ch]), Tone::Normal, {}};
    if (l.text.size() + 1 + kMinBarWidth <= width)
      l.text += " " + gauge(s, ch, std::min(width - l.text.size() - 1, kBarWidth + 10));
    table.push_back(l);
  }
  table.push_back({format("  %-*.*s %3d %12.8f", static_cast<int>(kCompactNameWidth),
                          static_cast<int>(kCompactNameWidth), v.output_name.c_str(), s.rsa,
                          s.rsad), Tone::Normal, {}});
  std::vector<Cell> buttons, relays;
  for (int32_t ch = 0; ch < kButtonCount; ++ch)
    buttons.push_back({s.eb[ch] ? format("[%d]", ch) : format(" %d ", ch), 0, s.eb[ch] ? 3u : 0u});
  add_cells(&table, "buttons ", buttons, "", width);
  for (int32_t ch = 0; ch < kRelayCount; ++ch) {
    const std::string text = format("%d %s %s", ch, v.relay_names[ch].c_str(), s.rsb[ch] ? "on" : "off");
    relays.push_back({text, text.size() - 2, s.rsb[ch] ? 2u : 0u});
  }
  add_cells(&table, "relays", relays, "  ", width);
  add_wrapped(&keys, compact_keys(), width, Tone::Normal);

  // Steps: 1. the parts that fit above the lines saying what is not shown,
  // dropping the detail first and then the keys; 2. when the table itself
  // is too tall, its last lines; 3. again with more room for those lines
  // when what they say takes more.
  const size_t rows = height > 1 ? height - 1 : 1;
  const Size full = full_size(v);
  for (size_t said = 1;; ++said) {
    const size_t room = rows > said ? rows - said : 0;
    std::vector<std::string> missing = {"button names"};
    std::vector<ScreenLine> out = head;
    const size_t needed = head.size() + table.size();
    if (needed + detail.size() + keys.size() <= room)
      out.insert(out.end(), detail.begin(), detail.end());
    else
      missing.push_back("path and detail");
    out.insert(out.end(), table.begin(), table.end());
    if (needed + keys.size() <= room)
      out.insert(out.end(), keys.begin(), keys.end());
    else
      missing.push_back("keys (q quits)");
    if (out.size() > room) {
      missing.push_back(format("%u lines", static_cast<unsigned>(out.size() - room)));
      out.resize(room);
    }
    if (cut_to_width(&out, width)) missing.push_back("line ends");
    const std::vector<std::string> note = wrap(not_shown_line(missing, full), width);
    if (note.size() > said && said < rows) continue;
    for (const std::string& l : note) out.push_back({l, Tone::Warn, {}});
    out.resize(std::min(out.size(), rows));
    return out;
  }
}

}  // namespace

std::vector<ScreenLine> layout(const View& v, size_t width, size_t height) {
  if (width >= kFullWidth) {
    std::vector<ScreenLine> full = full_layout(v, width);
    if (full.size() < height) return full;
  }
  return compact_layout(v, width, height);
}

std::string keys_help() { return full_keys(); }

Size full_size(const View& v) { return {kFullWidth, full_layout(v, kFullWidth).size() + 1}; }

std::string hat_direction(double ead) {
  static const char* const kDirections[] = {"up",   "up-right",  "right", "down-right",
                                            "down", "down-left", "left",  "up-left"};
  // The hat reports hundredths of a degree clockwise from forward; anything
  // from a full turn on (65535 on winmm) means centred.
  const double hundredths = ead * 256.0;
  if (!(hundredths >= 0.0 && hundredths < 36000.0)) return "centred";
  const double degrees = hundredths / 100.0;
  const int sector = static_cast<int>((degrees + 22.5) / 45.0) % 8;
  return format("%s %.2f", kDirections[sector], degrees);
}

}  // namespace joymon
