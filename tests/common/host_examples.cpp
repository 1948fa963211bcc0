/*
 * Parses example scripts in two passes: read_lines turns a file into logical lines, and
 * read_checks tries each one as a check. The parsing helpers share one Cursor per line and move it
 * forward as they recognise text, so they must run in the order the syntax is written. A helper
 * that fails returns false without rewinding, and the whole line is then reported as an error.
 */
#include "host_examples.h"

#include <cctype>
#include <fstream>

namespace examples {

namespace {

// A cursor over one line of an example.
struct Cursor {
  const std::string& s;
  size_t i = 0;

  void blanks() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  }
  // Takes the text if the line continues with it.
  bool take(const std::string& text) {
    // Blanks are skipped even when the match then fails, but no other text is consumed, so a
    // caller can try another form next.
    blanks();
    if (s.compare(i, text.size(), text) != 0) return false;
    i += text.size();
    return true;
  }
  std::string identifier() {
    blanks();
    const size_t start = i;
    while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
    return s.substr(start, i - start);
  }
  // Tells whether only blanks and a comment are left.
  bool at_end(Language language) {
    blanks();
    return i == s.size() || s[i] == (language == Language::Python ? '#' : '\'');
  }
};

// Reads a number or a text literal; Python texts going in are bytes (b"..").
bool literal(Cursor& c, Language language, bool argument, Literal& out) {
  c.blanks();
  // Only call arguments need the b prefix in Python; a wanted text has plain quotes in both
  // languages.
  const bool bytes = language == Language::Python && argument;
  if (c.take(bytes ? "b\"" : "\"")) {
    const size_t end = c.s.find('"', c.i);
    if (end == std::string::npos) return false;
    out = {Literal::Text, c.s.substr(c.i, end - c.i)};
    c.i = end + 1;
    return true;
  }
  // The literal keeps its spelling, sign included. In "-1.5e-3" the first sign is taken here, the
  // point and the e make it a real, and the second sign is accepted only because it follows the e.
  const size_t start = c.i;
  if (c.i < c.s.size() && (c.s[c.i] == '-' || c.s[c.i] == '+')) ++c.i;
  bool real = false;
  bool digits = false;
  while (c.i < c.s.size()) {
    const char ch = c.s[c.i];
    if (std::isdigit(static_cast<unsigned char>(ch))) {
      digits = true;
    } else if (ch == '.' || ch == 'e' || ch == 'E') {
      real = true;
    } else if ((ch == '-' || ch == '+') && (c.s[c.i - 1] == 'e' || c.s[c.i - 1] == 'E')) {
    } else {
      break;
    }
    ++c.i;
  }
  if (!digits) return false;
  out = {real ? Literal::Real : Literal::Integer, c.s.substr(start, c.i - start)};
  return true;
}

// Reads the answer a check wants: a literal, or a single.
bool wanted(Cursor& c, Language language, Literal& out) {
  if (c.take(language == Language::Python ? "single(" : "CSng(")) {
    if (!literal(c, language, false, out) || out.kind == Literal::Text || !c.take(")"))
      return false;
    out.kind = Literal::Single;
    return true;
  }
  return literal(c, language, false, out);
}

// Reads one check after its "expect(" or "Expect ".
bool check(Cursor& c, Language language, Check& out) {
  out.as_text = c.take(language == Language::Python ? "text(" : "TextAt(");
  // The Python example calls the module's Driver as drv.
  if (language == Language::Python) c.take("drv.");
  out.name = c.identifier();
  if (out.name.empty() || !c.take("(")) return false;
  // An empty argument list closes at once; otherwise each comma must be followed by another
  // literal.
  if (!c.take(")")) {
    do {
      Literal a;
      if (!literal(c, language, true, a)) return false;
      out.args.push_back(a);
    } while (c.take(","));
    if (!c.take(")")) return false;
  }
  if (out.as_text && !c.take(")")) return false;
  if (!c.take(",") || !wanted(c, language, out.wanted)) return false;
  if (language == Language::Python && !c.take(")")) return false;
  return c.at_end(language);
}

}  // namespace

std::vector<Line> read_lines(const std::string& path, Language language) {
  std::vector<Line> lines;
  std::ifstream in(path, std::ios::binary);
  std::string text;
  bool continued = false;
  for (int number = 1; std::getline(in, text); ++number) {
    // Binary mode can leave the carriage return of a CRLF ending, which would hide the " _" tested
    // below.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (continued)
      lines.back().text += text;
    else
      lines.push_back({number, text});
    continued = language == Language::Vba && text.size() >= 2 &&
                text.compare(text.size() - 2, 2, " _") == 0;
    // Drops the underscore but keeps the blank before it, which still separates the joined pieces.
    if (continued) lines.back().text.pop_back();
  }
  return lines;
}

Checks read_checks(const std::vector<Line>& lines, Language language) {
  const std::string start = language == Language::Python ? "expect(" : "Expect ";
  Checks result;
  for (const Line& line : lines) {
    Cursor c{line.text};
    // Lines that do not begin with a check are skipped and are not errors.
    if (!c.take(start)) continue;
    Check one;
    one.line = line.number;
    if (check(c, language, one))
      result.checks.push_back(one);
    else
      result.errors.push_back("line " + std::to_string(line.number) + ": cannot read the check \"" +
                              line.text + "\"");
  }
  return result;
}

}  // namespace examples
