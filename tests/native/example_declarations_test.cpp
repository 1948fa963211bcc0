// The declarations of the Python and VBA host examples against the export
// table: each declared export exists, is of a family the host's view or
// Declare calls, and takes and gives the types its row says; the VBA module
// declares the same exports for 64-bit Office, 32-bit VBA 7 and VBA 6, each
// in the words that Office knows; and every check an example makes calls
// an export it declares.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "exports/export_info.h"
#include "host_examples.h"

namespace {

using examples::Language;
using examples::Line;
using joydrv::ExportInfo;
using joydrv::Family;
using joydrv::Param;
using joydrv::ParamType;
using joydrv::Result;

using Problems = std::vector<std::string>;

// The words of a line, split at blanks, commas and parentheses; texts in
// quotes stay one word, with their quotes.
std::vector<std::string> words(const std::string& s) {
  // "stdea = declare(std.stdea, F64, I32)" gives the words stdea, =, declare, (, std.stdea, F64,
  // I32 and ). Commas vanish while parentheses stay as words of their own, and both checks below
  // count on these positions.
  std::vector<std::string> out;
  std::string word;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') {
      const size_t end = s.find('"', i + 1);
      // Takes the quoted text in one piece, so blanks and parentheses inside it do not split it. A
      // quote that is never closed takes the rest of the line.
      word += s.substr(i, end == std::string::npos ? std::string::npos : end - i + 1);
      if (end == std::string::npos) break;
      // Stops on the closing quote; the loop's own step then moves past it.
      i = end;
    } else if (c == ' ' || c == '\t' || c == ',' || c == '(' || c == ')') {
      if (!word.empty()) out.push_back(word);
      word.clear();
      if (c == '(' || c == ')') out.push_back(std::string(1, c));
    } else {
      word += c;
    }
  }
  // A line that does not end in a separator still has its last word pending here.
  if (!word.empty()) out.push_back(word);
  return out;
}

// Cuts the front only. check_python takes the indentation from the difference in length, which
// trimming the end would falsify.
std::string trimmed(const std::string& s) {
  const size_t start = s.find_first_not_of(" \t");
  return start == std::string::npos ? "" : s.substr(start);
}

std::string at(const Line& line) { return "line " + std::to_string(line.number) + ": "; }

// The type a parameter travels as, in a language's words for it.
std::string ctypes_param(Param p) {
  // Numbers are settled by their travelling type alone. Addresses leave the switch, because what
  // they point to decides the word: a value pointer is untyped, the others are C strings.
  switch (joydrv::type_of(p)) {
    case ParamType::Int32: return "c_int32";
    case ParamType::Double: return "c_double";
    case ParamType::Single: return "c_float";
    case ParamType::Address: break;
  }
  return p == Param::ValuePointer ? "c_void_p" : "c_char_p";
}
// Texts come back as c_char_p, which ctypes turns into bytes. The two cell results are addresses
// of numbers, so they must stay plain pointers.
std::string ctypes_result(Result r) {
  switch (r) {
    case Result::Int: return "c_int32";
    case Result::Dbl: return "c_double";
    case Result::Sgl: return "c_float";
    case Result::Name:
    case Result::NumText: return "c_char_p";
    case Result::DblCell:
    case Result::SglCell: break;
  }
  return "c_void_p";
}
// An address is written in two ways in VBA: a number variable passed ByRef hands over its address,
// while a String passed ByVal hands over a pointer to its characters.
std::string vba_param(Param p) {
  switch (joydrv::type_of(p)) {
    case ParamType::Int32: return "ByVal Long";
    case ParamType::Double: return "ByVal Double";
    case ParamType::Single: return "ByVal Single";
    case ParamType::Address: break;
  }
  return p == Param::ValuePointer ? "ByRef Double" : "ByVal String";
}
// Results that are not numbers are addresses. LongPtr is as wide as a pointer in either Office,
// but VBA 6 does not have it, and there the 32-bit Long holds an address.
std::string vba_result(Result r, bool vba7) {
  switch (r) {
    case Result::Int: return "Long";
    case Result::Dbl: return "Double";
    case Result::Sgl: return "Single";
    default: break;
  }
  return vba7 ? "LongPtr" : "Long";
}

// Tells texts from the cell results, which are addresses as well but do not point to characters.
bool returns_text(const ExportInfo& e) {
  return e.result == Result::Name || e.result == Result::NumText;
}

// The exports a file declares, by name.
using Declared = std::map<std::string, const ExportInfo*>;

// Checks each declare() of a Python host against the table, and collects
// what it declares.
Problems check_python(const std::vector<Line>& lines, Declared& declared) {
  // Works in one pass: views and aliases are noted as their lines go by, so each must stand above
  // the declarations that use it. Problems are gathered rather than stopping at the first, so one
  // run names them all.
  Problems problems;
  std::map<std::string, Family> views;
  std::map<std::string, std::string> aliases;  // I32 -> c_int32
  // The indentation of an "if BITS == 64:" block, -1 outside one: a CDLL
  // view opened there calls the register family, one convention with the
  // others on 64 bits only.
  int bits64_block = -1;
  for (const Line& line : lines) {
    const std::string text = trimmed(line.text);
    const int indent = static_cast<int>(line.text.size() - text.size());
    // The first line that is not blank and is indented no deeper than the "if" closes the block.
    // Blank lines are passed over, as they say nothing about indentation. This comes before the
    // test for a new block, so one block may directly follow another.
    if (bits64_block >= 0 && !text.empty() && indent <= bits64_block) bits64_block = -1;
    if (text == "if BITS == 64:") bits64_block = indent;
    std::vector<std::string> w = words(text);
    // A class's declarations are its attributes: self.name = declare(...).
    if (!w.empty() && w[0].rfind("self.", 0) == 0) w[0] = w[0].substr(5);
    // The opening parenthesis is a word of its own, so "std = ctypes.WinDLL(path)" has exactly
    // ctypes.WinDLL as its third word.
    if (w.size() >= 3 && w[1] == "=" && w[2] == "ctypes.WinDLL") views[w[0]] = Family::Stdcall;
    if (w.size() >= 3 && w[1] == "=" && w[2] == "ctypes.CDLL")
      views[w[0]] = bits64_block >= 0 ? Family::Register : Family::Cdecl;
    if (w.size() >= 3 && w[1] == "=" && w[2].rfind("ctypes.c_", 0) == 0)
      aliases[w[0]] = w[2].substr(7);
    // Other lines of the host, such as imports and checks, end here without a problem.
    if (w.size() < 3 || w[1] != "=" || w[2] != "declare") continue;

    // name = declare ( view.export result args... )
    const std::string where = at(line) + w[0] + ": ";
    // The word after the parenthesis is view.export; the size is tested first, as a declaration
    // cut short has no fifth word.
    const size_t dot = w.size() > 4 ? w[4].find('.') : std::string::npos;
    // Seven words are the least that can be read: name, =, declare, (, view.export, result and ).
    // The closing parenthesis must end the line, so a declaration spread over several lines is
    // reported.
    if (w.size() < 7 || w[3] != "(" || dot == std::string::npos || w.back() != ")") {
      problems.push_back(where + "cannot read the declaration");
      continue;
    }
    const std::string view = w[4].substr(0, dot);
    const std::string name = w[4].substr(dot + 1);
    const ExportInfo* e = joydrv::find_export(name.c_str());
    if (e == nullptr) {
      problems.push_back(where + name + " is not an export");
      continue;
    }
    // Kept under the name the host calls it by, and before the remaining checks, so a wrong type
    // is not reported a second time by check_calls as a missing declaration.
    declared[w[0]] = e;
    if (name != w[0]) problems.push_back(where + "is bound to " + name);
    if (views.count(view) == 0)
      problems.push_back(where + "view " + view + " is neither WinDLL nor CDLL");
    else if (views[view] != e->family)
      problems.push_back(where + "called through " + view + ", which is not its family's view");
    // Cuts out the words between view.export and the closing parenthesis. For "F64, I32" this
    // leaves the result at 0 and the first argument at 1, hence the shifts by one below.
    const std::vector<std::string> types(w.begin() + 5, w.end() - 1);
    // Looks a word up among the aliases, so I32 becomes c_int32. A word without an alias is
    // compared as it stands.
    auto type = [&](size_t i) { return aliases.count(types[i]) ? aliases[types[i]] : types[i]; };
    if (type(0) != ctypes_result(e->result))
      problems.push_back(where + "result " + type(0) + ", the table says " + ctypes_result(e->result));
    const joydrv::Layout layout = joydrv::layout_of(e->args);
    // The result is not an argument, so it is taken off the count. A mismatch must skip the loop
    // below, which indexes the types by the table's count and could run past their end.
    if (static_cast<int>(types.size()) - 1 != layout.count) {
      problems.push_back(where + std::to_string(types.size() - 1) + " argument types for " +
                         std::to_string(layout.count) + " parameters");
      continue;
    }
    for (int i = 0; i < layout.count; ++i)
      if (type(i + 1) != ctypes_param(layout.params[i]))
        problems.push_back(where + "argument " + std::to_string(i + 1) + " " + type(i + 1) +
                           ", the table says " + ctypes_param(layout.params[i]));
  }
  return problems;
}

// Where a line of a VBA module stands in its conditional compilation.
enum class Branch { Outside, Win64, Vba7Bits32, Vba7, Vba6 };

// Checks each Declare of a VBA module against the table and against the
// Office its branch compiles for, and collects what each branch declares.
Problems check_vba(const std::vector<Line>& lines, std::map<Branch, Declared>& declared) {
  // One pass again, with the current branch as the state between lines: it decides which words are
  // legal, which DLL is wanted and where a declaration is collected.
  Problems problems;
  Branch branch = Branch::Outside;
  for (const Line& line : lines) {
    const std::string text = trimmed(line.text);
    // Skips blank lines, which have no first word to look at, and comment lines, whose words may
    // name LongPtr or PtrSafe freely.
    if (text.empty() || text[0] == '\'') continue;
    const std::vector<std::string> w = words(text);
    // Two shapes are known. "#If Win64", "#ElseIf VBA7", "#Else" gives Win64, Vba7Bits32 and Vba6;
    // "#If VBA7", "#Else" gives Vba7 and Vba6. Another condition is reported and leaves the branch
    // as it was.
    if (w[0] == "#If" || w[0] == "#ElseIf") {
      const bool win64 = w.size() > 1 && w[1] == "Win64";
      const bool vba7 = w.size() > 1 && w[1] == "VBA7";
      if (w[0] == "#If" && (win64 || vba7))
        branch = win64 ? Branch::Win64 : Branch::Vba7;
      else if (w[0] == "#ElseIf" && vba7 && branch == Branch::Win64)
        branch = Branch::Vba7Bits32;
      else
        problems.push_back(at(line) + "a condition this check does not know: " + text);
      continue;
    }
    if (w[0] == "#Else") {
      // Right after Win64, #Else would cover 32-bit VBA 7 and VBA 6 together, which need different
      // words. That has no branch of its own, so it falls back to Outside and is reported.
      branch = branch == Branch::Win64 ? Branch::Outside : Branch::Vba6;
      if (branch == Branch::Outside) problems.push_back(at(line) + "#Else after Win64 without VBA7");
      continue;
    }
    if (w[0] == "#End") {
      branch = Branch::Outside;
      continue;
    }
    // Outside does not count as VBA 7, since such a line is compiled by VBA 6 too.
    const bool vba7 = branch == Branch::Win64 || branch == Branch::Vba7Bits32 || branch == Branch::Vba7;
    if (!vba7 && (text.find("LongPtr") != std::string::npos || text.find("PtrSafe") != std::string::npos))
      problems.push_back(at(line) + "LongPtr and PtrSafe exist only in VBA 7: " + text);

    // From here k steps over the optional words. "Public Declare PtrSafe Function stdea Lib"
    // leaves it at 3, on Function, so the name is at k + 1, Lib at k + 2 and the DLL at k + 3.
    size_t k = w[0] == "Public" || w[0] == "Private" ? 1 : 0;
    if (w.size() <= k || w[k] != "Declare") continue;
    ++k;
    const bool ptr_safe = k < w.size() && w[k] == "PtrSafe";
    if (ptr_safe) ++k;
    // Asked of every Declare in a VBA 7 branch, whatever its DLL, as 64-bit Office refuses to
    // compile one without PtrSafe.
    if (vba7 && !ptr_safe) problems.push_back(at(line) + "VBA 7 wants PtrSafe: " + text);
    // Function name Lib "dll" [Alias "x"] ( params ) As type
    if (w.size() < k + 4 || w[k + 2] != "Lib") {
      problems.push_back(at(line) + "cannot read the declaration");
      continue;
    }
    const std::string name = w[k + 1];
    const std::string lib = w[k + 3];
    // Declares of other libraries have no row in the table. The opening quote belongs to the
    // prefix because words() keeps the quotes.
    if (lib.rfind("\"joydrv", 0) != 0) continue;
    const std::string where = at(line) + name + ": ";
    const ExportInfo* e = joydrv::find_export(name.c_str());
    if (e == nullptr) {
      problems.push_back(where + "is not an export");
      continue;
    }
    // A Sub would drop the result. The rest of the line is still checked.
    if (w[k] != "Function") problems.push_back(where + "declared as a Sub");
    if (e->family != Family::Stdcall)
      problems.push_back(where + "is not of the stdcall family, the one VBA calls");
    if (branch == Branch::Outside || branch == Branch::Vba7) {
      // Neither place tells the two widths apart, and a process loads only DLLs of its own width.
      // Such a declaration is not collected for an Office.
      problems.push_back(where + "declared for 32- and 64-bit Office at once: one DLL cannot serve both");
    } else {
      // Both 32-bit branches, VBA 7 and VBA 6, want the same DLL.
      const std::string want = branch == Branch::Win64 ? "\"joydrv64.dll\"" : "\"joydrv32.dll\"";
      if (lib != want) problems.push_back(where + "Lib " + lib + ", this Office loads " + want);
      declared[branch][name] = e;
    }
    // The parameters: [ByVal|ByRef] name As type, between the parentheses;
    // VBA passes by reference unless told ByVal.
    std::vector<std::string> params;
    size_t i = k + 4;
    if (i < w.size() && w[i] == "(") {
      // Each parameter takes three words after its optional ByVal or ByRef: name, As and type.
      // "(ByVal c As Long)" gives "ByVal Long", the form vba_param answers in.
      for (++i; i < w.size() && w[i] != ")";) {
        const bool by_val = w[i] == "ByVal";
        if (w[i] == "ByVal" || w[i] == "ByRef") ++i;
        if (i + 2 >= w.size() || w[i + 1] != "As") break;
        // Only a written ByVal counts, so "c As String" is noted as "ByRef String" and fails
        // against a text parameter.
        params.push_back(std::string(by_val ? "ByVal " : "ByRef ") + w[i + 2]);
        i += 3;
      }
      // Steps over the closing parenthesis to the As of the result.
      ++i;
    }
    // A function without an As clause returns a Variant in VBA. No export gives one, so the
    // comparison below reports it.
    const std::string result = i + 1 < w.size() && w[i] == "As" ? w[i + 1] : "Variant";
    if (result != vba_result(e->result, vba7))
      problems.push_back(where + "As " + result + ", the table says " + vba_result(e->result, vba7));
    const joydrv::Layout layout = joydrv::layout_of(e->args);
    // As with Python, a wrong count must not reach the loop, which reads params by the table's
    // count.
    if (static_cast<int>(params.size()) != layout.count) {
      problems.push_back(where + std::to_string(params.size()) + " parameters, the table says " +
                         std::to_string(layout.count));
      continue;
    }
    for (int p = 0; p < layout.count; ++p)
      if (params[p] != vba_param(layout.params[p]))
        problems.push_back(where + "parameter " + std::to_string(p + 1) + " " + params[p] +
                           ", the table says " + vba_param(layout.params[p]));
  }
  return problems;
}

// Checks that every check of an example calls a declared export and reads
// a text result as a text.
Problems check_calls(const std::vector<Line>& lines, Language language, const Declared& declared) {
  // Checks that could not be read are already problems, so the list starts with them.
  const examples::Checks checks = examples::read_checks(lines, language);
  Problems problems = checks.errors;
  for (const examples::Check& c : checks.checks) {
    // Looks up the name as the example calls it, the same name the declaration was collected
    // under.
    const auto d = declared.find(c.name);
    const std::string where = "line " + std::to_string(c.line) + ": " + c.name + ": ";
    if (d == declared.end())
      problems.push_back(where + "called but not declared");
    else if (returns_text(*d->second) != c.as_text)
      problems.push_back(where + (c.as_text ? "read as a text, which it does not give"
                                            : "gives a text, which the check does not read as one"));
  }
  // Without this, an example in which no check was recognised would pass.
  if (checks.checks.empty()) problems.push_back("no checks found");
  return problems;
}

// Numbers the lines from 1. A text that ends in a line break gives one more, empty line: "a\nb\n"
// becomes a, b and an empty third, which the checks skip.
std::vector<Line> lines_of(const std::string& text) {
  std::vector<Line> lines;
  size_t start = 0;
  for (int n = 1; start <= text.size(); ++n) {
    const size_t end = text.find('\n', start);
    lines.push_back({n, text.substr(start, end == std::string::npos ? std::string::npos : end - start)});
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

std::string joined(const Problems& problems) {
  std::string s;
  for (const std::string& p : problems) s += p + "\n";
  return s;
}

// The build must define both directories as string literals, as the tests open the real files
// there.
const std::string kExamples = JOYDRV_EXAMPLES_DIR;

const std::string kBindings = JOYDRV_BINDINGS_DIR;

std::vector<Line> read_both(const std::string& module, const std::string& example,
                            Language language) {
  // The module's lines come first, and check_vba then sees one long file, so its branch carries
  // over from the module into the example.
  std::vector<Line> lines = examples::read_lines(module, language);
  for (Line& l : examples::read_lines(example, language)) lines.push_back(l);
  return lines;
}

// The module declares every export the table has, each as its row says;
// the example calls only what the module declares.
TEST(PythonModule, DeclaresEveryExportAsTheTableSays) {
  const std::vector<Line> lines = examples::read_lines(kBindings + "/joydrv.py", Language::Python);
  Declared declared;
  const Problems problems = check_python(lines, declared);
  EXPECT_TRUE(problems.empty()) << joined(problems);
  // When there are no problems, each key is the export's own name, so equal counts mean that no
  // export is left out.
  EXPECT_EQ(declared.size(), static_cast<size_t>(joydrv::kExportCount));
  const Problems calls = check_calls(
      examples::read_lines(kExamples + "/python_host.py", Language::Python), Language::Python,
      declared);
  EXPECT_TRUE(calls.empty()) << joined(calls);
}

// The module declares the whole stdcall family, the one VBA calls, alike
// for every Office; the example calls only what the module declares.
TEST(VbaModule, DeclaresTheStdcallFamilyAsTheTableSaysForEveryOffice) {
  const std::vector<Line> lines =
      read_both(kBindings + "/joydrv.bas", kExamples + "/vba_host.bas", Language::Vba);
  std::map<Branch, Declared> declared;
  const Problems problems = check_vba(lines, declared);
  EXPECT_TRUE(problems.empty()) << joined(problems);

  size_t stdcall = 0;
  // The comparison adds 1 for each stdcall row and 0 for the others.
  for (const ExportInfo& e : joydrv::kExports) stdcall += e.family == Family::Stdcall;
  std::set<std::string> names[3];
  const Branch branches[3] = {Branch::Win64, Branch::Vba7Bits32, Branch::Vba6};
  // Reduces each branch to its set of names, so that the branches can be compared whatever order
  // they declare in.
  for (int b = 0; b < 3; ++b)
    for (const auto& d : declared[branches[b]]) names[b].insert(d.first);
  // A name is collected only if it is an export, and another family is a problem above, so the
  // right count here means the whole family. The two comparisons below extend that to the other
  // branches.
  EXPECT_EQ(names[0].size(), stdcall);
  EXPECT_EQ(names[0], names[1]) << "64-bit Office and 32-bit VBA 7 declare different exports";
  EXPECT_EQ(names[0], names[2]) << "64-bit Office and VBA 6 declare different exports";

  // The three branches are expected to hold the same names, so the calls are checked against one
  // of them.
  const Problems calls = check_calls(lines, Language::Vba, declared[Branch::Win64]);
  EXPECT_TRUE(calls.empty()) << joined(calls);
}

// Small files, each with one fault the checks must name.
struct FaultRow {
  // Shown by SCOPED_TRACE when the row fails.
  const char* label;
  Language language;
  // A Python text is put after kPythonHead; a VBA text stands alone and brings its own #If lines.
  const char* text;
  const char* named;  // a part of the problem reported
};

// Gives the Python rows a stdcall view, a cdecl view and the aliases, so that each row holds only
// the lines its fault needs.
const char kPythonHead[] =
    "std = ctypes.WinDLL(path)\ncdl = ctypes.CDLL(path)\n"
    "I32 = ctypes.c_int32\nF64 = ctypes.c_double\nTEXT = ctypes.c_char_p\n";

// Each row departs from the table in one point. In "register family on 32 bits", reg is opened
// outside an "if BITS == 64:" block, so it counts as a cdecl view and cannot serve ea.
const FaultRow kFaults[] = {
    {"result type", Language::Python, "stdea = declare(std.stdea, F64, I32)\n", "result c_double"},
    {"argument type", Language::Python, "stdsad = declare(std.stdsad, F64, I32, I32)\n",
     "argument 2 c_int32"},
    {"argument count", Language::Python, "stdea = declare(std.stdea, I32)\n", "0 argument types"},
    {"family's view", Language::Python, "crsa = declare(std.crsa, I32, I32)\n", "not its family"},
    {"register family on 32 bits", Language::Python,
     "reg = ctypes.CDLL(path)\nself.ea = declare(reg.ea, I32, I32)\n", "not its family"},
    {"not an export", Language::Python, "stdnothing = declare(std.stdnothing, I32, I32)\n",
     "not an export"},
    {"call not declared", Language::Python, "expect(stdrsb(3), 1)\n", "not declared"},
    {"text read as number", Language::Python,
     "stdnsb = declare(std.stdnsb, TEXT, I32)\nexpect(stdnsb(3), 1)\n", "gives a text"},
    {"unreadable check", Language::Python, "expect(stdrsb(ch), 1)\n", "cannot read the check"},
    {"64-bit Lib", Language::Vba,
     "#If Win64 Then\nDeclare PtrSafe Function stdea Lib \"joydrv32.dll\" (ByVal c As Long) As Long\n"
     "#End If\n",
     "this Office loads \"joydrv64.dll\""},
    {"PtrSafe missing", Language::Vba,
     "#If Win64 Then\nDeclare Function stdea Lib \"joydrv64.dll\" (ByVal c As Long) As Long\n#End If\n",
     "wants PtrSafe"},
    {"Long for an address", Language::Vba,
     "#If Win64 Then\nDeclare PtrSafe Function stdnea Lib \"joydrv64.dll\" (ByVal c As Long) As Long\n"
     "#End If\n",
     "As Long, the table says LongPtr"},
    {"LongPtr before VBA 7", Language::Vba,
     "#If VBA7 Then\n#Else\nFunction TextAt(ByVal p As LongPtr) As String\n#End If\n",
     "only in VBA 7"},
    {"cdecl name", Language::Vba,
     "#If Win64 Then\nDeclare PtrSafe Function crsa Lib \"joydrv64.dll\" (ByVal c As Long) As Long\n"
     "#End If\n",
     "not of the stdcall family"},
    {"no branch", Language::Vba,
     "Declare PtrSafe Function stdea Lib \"joydrv32.dll\" (ByVal c As Long) As Long\n",
     "32- and 64-bit Office at once"},
    {"ByRef text", Language::Vba,
     "#If Win64 Then\nDeclare PtrSafe Function stdeadstr Lib \"joydrv64.dll\" (c As String) As LongPtr\n"
     "#End If\n",
     "parameter 1 ByRef String"},
};

TEST(ExampleChecks, NameEachFault) {
  for (const FaultRow& row : kFaults) {
    SCOPED_TRACE(row.label);
    Problems problems;
    if (row.language == Language::Python) {
      const std::vector<Line> lines = lines_of(std::string(kPythonHead) + row.text);
      Declared declared;
      problems = check_python(lines, declared);
      // Calls are checked only once the declarations have no problems. Otherwise a row with a
      // faulty declaration and no calls would also report that no checks were found.
      if (problems.empty()) problems = check_calls(lines, Language::Python, declared);
    } else {
      std::map<Branch, Declared> declared;
      problems = check_vba(lines_of(row.text), declared);
    }
    const std::string all = joined(problems);
    // Looks for a fragment in all the problems together, so a message may be reworded around it
    // and further problems do not fail the row.
    EXPECT_NE(all.find(row.named), std::string::npos) << "problems reported:\n" << all;
  }
}

}  // namespace
