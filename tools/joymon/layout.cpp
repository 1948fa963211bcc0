#include "layout.h"

#include <algorithm>
#include <iterator>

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

// The key help, in full (under 80 columns) and short.
std::string full_keys() {
  return format("keys: 0-%d relay (sb)  + - Up Down output (sad)  [ ] output (sa)  q Esc quit",
                kRelayCount - 1);
}
std::string compact_keys() {
  return format("keys: 0-%d relay  + - [ ] output  q Esc quit", kRelayCount - 1);
}

// What a driver whose joystick does not answer shows instead of a gauge.
const char kNoReading[] = "no reading";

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
// the hat (without its angle when that does not fit), or "no reading".
std::string gauge(const View& v, int32_t ch, size_t width) {
  if (v.no_reading) return kNoReading;
  if (ch != kHatChannel) return bar(v.s.ea[ch], width);
  const std::string direction = hat_direction(v.s.ead[ch]);
  return direction.size() <= width ? direction : direction.substr(0, direction.find(' '));
}

// The header every layout starts with, in one order: the title, the path
// with the joystick it reads, the detail, the notes.
std::vector<ScreenLine> title_lines(const View& v) {
  return {{"joymon - " + v.title, Tone::Heading, {}}};
}
std::vector<ScreenLine> path_lines(const View& v, size_t width) {
  std::vector<ScreenLine> out;
  add_wrapped(&out, v.path.empty() ? v.reads : v.path + " reads " + v.reads, width, Tone::Normal);
  return out;
}
std::vector<ScreenLine> detail_lines(const View& v, size_t width) {
  std::vector<ScreenLine> out;
  add_wrapped(&out, v.detail, width, Tone::Normal);
  return out;
}
std::vector<ScreenLine> note_lines(const View& v, size_t width) {
  std::vector<ScreenLine> out;
  for (const std::string& note : v.notes) add_wrapped(&out, note, width, Tone::Warn);
  return out;
}

// Appends lines to lines.
void append(std::vector<ScreenLine>* out, const std::vector<ScreenLine>& more) {
  out->insert(out->end(), more.begin(), more.end());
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

// Cuts every line, and the tones of its parts, to the width; returns
// whether any line lost characters.
bool cut_to_width(std::vector<ScreenLine>* lines, size_t width) {
  bool cut = false;
  for (ScreenLine& l : *lines)
    if (l.text.size() > width) {
      l.text.resize(width);
      cut = true;
      std::vector<Span> kept;
      for (Span sp : l.spans)
        if (sp.from < width) kept.push_back({sp.from, std::min(sp.length, width - sp.from), sp.tone});
      l.spans = kept;
    }
  return cut;
}

// Lays out the full table, for a console of kFullWidth columns or more;
// without the blank lines between its parts when `spaced` is false.
std::vector<ScreenLine> full_layout(const View& v, size_t width, bool spaced) {
  const ScreenLine blank = {"", Tone::Normal, {}};
  std::vector<ScreenLine> out = title_lines(v);
  append(&out, path_lines(v, width));
  append(&out, detail_lines(v, width));
  append(&out, note_lines(v, width));
  if (spaced) out.push_back(blank);

  const Snapshot& s = v.s;
  std::vector<ScreenLine> left, right;
  left.push_back({format("%-20s%4s %13s", "analog inputs", "ea", "ead"), Tone::Heading, {}});
  for (int32_t ch = 0; ch < kAnalogCount; ++ch) {
    ScreenLine l = {format("  %d  %-14.14s %4d %13.8f ", ch, v.analog_names[ch].c_str(),
                           s.ea[ch], s.ead[ch]), Tone::Normal, {}};
    l.text.resize(kBarColumn, ' ');
    l.text += gauge(v, ch, ch == kHatChannel ? kButtonColumn - 1 - kBarColumn : kBarWidth);
    left.push_back(l);
  }
  left.push_back(blank);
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
    ScreenLine l = row < left.size() ? left[row] : blank;
    if (row < right.size()) place(&l, kButtonColumn, right[row]);
    out.push_back(l);
  }

  if (spaced) out.push_back(blank);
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
  if (spaced) out.push_back(blank);
  add_wrapped(&out, full_keys(), width, Tone::Normal);
  cut_to_width(&out, width);  // a long title
  return out;
}

// Says in one line what the compact table leaves out and where it would
// all show.
std::string not_shown_line(const std::vector<std::string>& parts, Size full) {
  std::string text = "no room for";
  for (size_t i = 0; i < parts.size(); ++i)
    text += (i == 0 ? " " : i + 1 == parts.size() ? " and " : ", ") + parts[i];
  return text + format("; %ux%u shows everything", static_cast<unsigned>(full.width),
                       static_cast<unsigned>(full.height));
}

// The sections of the compact table, in the order they show.
enum Section { kPath, kDetail, kNotes, kAxes, kOutput, kButtons, kRelays, kKeys, kSections };
// The order in which they give way when the console is too small.
constexpr Section kDropOrder[] = {kDetail, kPath, kKeys, kNotes, kOutput, kAxes, kButtons};
// What the note calls each of them.
constexpr const char* kSectionNames[kSections] = {
    "the path",  "the detail", "the notes",  "the analog inputs", "the analog output",
    "the buttons", "the relays", "the keys (q quits)"};

// Lays out the compact table: the title, the sections that fit, and the
// note saying what it leaves out.
std::vector<ScreenLine> compact_layout(const View& v, size_t width, size_t height) {
  const Snapshot& s = v.s;
  std::vector<ScreenLine> parts[kSections];
  parts[kPath] = path_lines(v, width);
  parts[kDetail] = detail_lines(v, width);
  parts[kNotes] = note_lines(v, width);
  for (int32_t ch = 0; ch < kAnalogCount; ++ch) {
    ScreenLine l = {format("%d %-*.*s %3d %12.8f", ch, static_cast<int>(kCompactNameWidth),
                           static_cast<int>(kCompactNameWidth), v.analog_names[ch].c_str(),
                           s.ea[ch], s.ead[ch]), Tone::Normal, {}};
    if (l.text.size() + 1 + kMinBarWidth <= width)
      l.text += " " + gauge(v, ch, std::min(width - l.text.size() - 1, kBarWidth + 10));
    parts[kAxes].push_back(l);
  }
  parts[kOutput].push_back({format("  %-*.*s %3d %12.8f", static_cast<int>(kCompactNameWidth),
                                   static_cast<int>(kCompactNameWidth), v.output_name.c_str(),
                                   s.rsa, s.rsad), Tone::Normal, {}});
  std::vector<Cell> buttons, relays;
  for (int32_t ch = 0; ch < kButtonCount; ++ch)
    buttons.push_back({s.eb[ch] ? format("[%d]", ch) : format(" %d ", ch), 0, s.eb[ch] ? 3u : 0u});
  add_cells(&parts[kButtons], "buttons ", buttons, "", width);
  for (int32_t ch = 0; ch < kRelayCount; ++ch) {
    const std::string text = format("%d %s %s", ch, v.relay_names[ch].c_str(), s.rsb[ch] ? "on" : "off");
    relays.push_back({text, text.size() - 2, s.rsb[ch] ? 2u : 0u});
  }
  add_cells(&parts[kRelays], "relays", relays, "  ", width);
  add_wrapped(&parts[kKeys], compact_keys(), width, Tone::Normal);

  // Steps: 1. drop sections in kDropOrder until the rest and the note fit;
  // 2. when even the fewest do not, cut the lines above the note.
  const size_t rows = height > 1 ? height - 1 : 1;
  const Size full = full_size(v);
  bool dropped[kSections] = {};
  for (size_t drops = 0;; ++drops) {
    std::vector<std::string> missing = {"button names"};
    for (Section part : kDropOrder)
      if (dropped[part]) missing.push_back(kSectionNames[part]);
    std::vector<ScreenLine> out = title_lines(v);
    for (int part = 0; part < kSections; ++part)
      if (!dropped[part]) append(&out, parts[part]);
    if (cut_to_width(&out, width)) missing.push_back("the line ends");
    std::vector<std::string> note = wrap(not_shown_line(missing, full), width);
    // On a tiny console the list would leave no room: a short note instead.
    if (note.size() > 1 && note.size() * 3 > rows)
      note = wrap(format("more at %ux%u", static_cast<unsigned>(full.width),
                         static_cast<unsigned>(full.height)), width);
    const bool last = drops == std::size(kDropOrder);
    if (out.size() + note.size() <= rows || last) {
      out.resize(rows > note.size() ? std::min(out.size(), rows - note.size()) : 0);
      for (const std::string& l : note) out.push_back({l, Tone::Warn, {}});
      out.resize(std::min(out.size(), rows));
      return out;
    }
    dropped[kDropOrder[drops]] = true;
  }
}

}  // namespace

std::vector<ScreenLine> layout(const View& v, size_t width, size_t height) {
  if (width >= kFullWidth) {
    for (bool spaced : {true, false}) {
      std::vector<ScreenLine> full = full_layout(v, width, spaced);
      if (full.size() < height) return full;
    }
  }
  return compact_layout(v, width, height);
}

std::string keys_help() { return full_keys(); }

Size full_size(const View& v) {
  return {kFullWidth, full_layout(v, kFullWidth, false).size() + 1};
}

}  // namespace joymon
