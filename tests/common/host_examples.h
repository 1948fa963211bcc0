// What the Python and VBA host examples (examples/python_host.py,
// examples/vba_host.bas) declare and check, read from their text: the
// native tests compare the declarations with the export table, the Wine
// tests run the checks against the driver. Neither language runs here, so
// the files are read in the few forms they are written in:
//   Python  [self.]name = declare(view.name, RESULT, ARG, ...)
//           expect([drv.]name(args), wanted)  expect(text([drv.]name(args)), "text")
//   VBA     [#If Win64 | #ElseIf VBA7 | #Else] Declare [PtrSafe] Function
//           name Lib "dll" (ByVal p As T, ...) As T
//           Expect name(args), wanted       Expect TextAt(name(args)), "text"
#pragma once

#include <string>
#include <vector>

namespace examples {

enum class Language { Python, Vba };

// The lines of a file, each VBA continuation ("_" at the end) joined to the
// line it continues; the line number is the first line's.
struct Line {
  int number;
  std::string text;
};
std::vector<Line> read_lines(const std::string& path, Language language);

// A literal of an example: an integer, a real, a text, or a single
// (Python single(x), VBA CSng(x)) whose text is its number.
struct Literal {
  enum Kind { Integer, Real, Text, Single } kind;
  std::string text;
};

// One check: a call of one export with literal arguments and the answer it
// must give; as_text when the example reads the result as a text.
struct Check {
  int line;
  std::string name;
  std::vector<Literal> args;
  bool as_text;
  Literal wanted;
};

// A file's checks in their order, and the check lines it could not read.
struct Checks {
  std::vector<Check> checks;
  std::vector<std::string> errors;
};
Checks read_checks(const std::vector<Line>& lines, Language language);

}  // namespace examples
