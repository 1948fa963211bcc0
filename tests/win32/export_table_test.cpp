// The DLL exports exactly the names of joydrv32.def and of the export
// table, undecorated, and none of the names the grammar leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <type_traits>

#include "dll_fixture.h"
#include "export_calls.h"
#include "joydrv32.h"

namespace {

// The function type that a row of the export table describes, built from
// its family, argument layout and result kind. GCC keeps the calling
// convention in a function's type, so comparing it with the declaration in
// joydrv32.h proves at compile time that the header and the table agree.
template <probe::Result R> struct ResultType;
// Maps a result kind to its C++ type. The primary template has no definition, so a kind added
// without a specialization here stops the build at its first row. Name and NumText both map to
// const char*, and the compile-time check therefore cannot tell one from the other.
template <> struct ResultType<probe::Result::Int> { using type = int32_t; };
template <> struct ResultType<probe::Result::Dbl> { using type = double; };
template <> struct ResultType<probe::Result::Sgl> { using type = float; };
template <> struct ResultType<probe::Result::Name> { using type = const char*; };
template <> struct ResultType<probe::Result::NumText> { using type = const char*; };
template <> struct ResultType<probe::Result::DblCell> { using type = const double*; };
template <> struct ResultType<probe::Result::SglCell> { using type = const float*; };

// Spells the same signature once per calling convention; PointerType picks one of the three by
// family.
template <class R, class... A> struct Conventions {
  using reg = R(JOYDRV_REGISTER*)(A...);
  using std_ = R(JOYDRV_STDCALL*)(A...);
  using c = R(JOYDRV_CDECL*)(A...);
};

template <probe::Family F, class R, class... A> struct PointerType;
template <class R, class... A> struct PointerType<probe::Family::Register, R, A...> {
  using type = typename Conventions<R, A...>::reg;
};
template <class R, class... A> struct PointerType<probe::Family::Stdcall, R, A...> {
  using type = typename Conventions<R, A...>::std_;
};
template <class R, class... A> struct PointerType<probe::Family::Cdecl, R, A...> {
  using type = typename Conventions<R, A...>::c;
};

// Turns an argument layout into a parameter list and leaves the convention to PointerType. IntDbl
// with family Stdcall and a double result, for example, becomes double(JOYDRV_STDCALL*)(int32_t,
// double). A layout without a row below has no definition and does not compile.
template <probe::Family F, probe::Args A, class R> struct RowType;
#define JOY_ROW_ARGS(layout, ...)                                            \
  template <probe::Family F, class R> struct RowType<F, probe::Args::layout, R> { \
    using type = typename PointerType<F, R, ##__VA_ARGS__>::type;           \
  };
// With no types after the layout, ##__VA_ARGS__ also drops the comma before it, leaving
// PointerType<F, R>, a function without parameters.
JOY_ROW_ARGS(None)
JOY_ROW_ARGS(Int, int32_t)
JOY_ROW_ARGS(IntInt, int32_t, int32_t)
JOY_ROW_ARGS(IntDbl, int32_t, double)
JOY_ROW_ARGS(Dbl, double)
JOY_ROW_ARGS(DblDbl, double, double)
JOY_ROW_ARGS(IntPtr, int32_t, const double*)
JOY_ROW_ARGS(IntSgl, int32_t, float)
JOY_ROW_ARGS(Txt, const char*)
JOY_ROW_ARGS(TxtTxt, const char*, const char*)
#undef JOY_ROW_ARGS

#define JOY_CHECK_DECLARATION(name, form, family, args, removed, result, op)  \
  static_assert(std::is_same_v<decltype(&::name),                           \
                               RowType<probe::Family::family, probe::Args::args, \
                                       ResultType<probe::Result::result>::type>::type>, \
                "joydrv32.h declares " #name " otherwise than the export table");
JOY_EXPORTS(JOY_CHECK_DECLARATION)
#undef JOY_CHECK_DECLARATION

// Reads the names of the module's export directory.
std::set<std::string> module_exports(HMODULE module) {
  std::set<std::string> names;
  // A module handle is the address at which the image is mapped, so every relative address in the
  // headers can be added to it directly.
  auto base = reinterpret_cast<const unsigned char*>(module);
  auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  auto nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  // Without an export directory its address is 0, and reading on would take the DOS header for the
  // directory.
  if (dir.Size == 0) return names;
  auto exp = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
  auto name_rvas = reinterpret_cast<const DWORD*>(base + exp->AddressOfNames);
  // Counts named exports only; one exported by ordinal alone does not show up here.
  for (DWORD i = 0; i < exp->NumberOfNames; ++i)
    names.insert(reinterpret_cast<const char*>(base + name_rvas[i]));
  return names;
}

// Reads the export names listed in a module-definition file.
std::set<std::string> def_exports(const char* path) {
  std::set<std::string> names;
  // A file that cannot be opened gives no lines and thus an empty set, which the comparison with
  // the table reports.
  std::ifstream in(path);
  std::string line;
  bool in_exports = false;
  while (std::getline(in, line)) {
    const auto semicolon = line.find(';');
    if (semicolon != std::string::npos) line.erase(semicolon);
    // Removes blanks inside the line too: "  crsa ; note" becomes "crsa", while "crsa @1" would
    // become "crsa@1" and match no table name.
    line.erase(std::remove_if(line.begin(), line.end(),
                              [](char c) { return c == ' ' || c == '\t' || c == '\r'; }),
               line.end());
    if (line.empty()) continue;
    // Statements before this keyword, which must stand alone on its line, are not taken for names.
    if (line == "EXPORTS") { in_exports = true; continue; }
    if (in_exports) names.insert(line);
  }
  return names;
}

std::set<std::string> table_exports() {
  std::set<std::string> names;
  for (const auto& e : probe::kExports)
    names.insert(e.name);
  return names;
}

std::string listing(const std::set<std::string>& names) {
  std::string s;
  for (const auto& n : names) s += n + " ";
  return s;
}

TEST(ExportTable, DllDefAndTableListTheSameNames) {
  const auto in_dll = module_exports(dll::module());
  const auto in_def = def_exports(JOYDRV_DEF_PATH);
  const auto in_table = table_exports();
  // The sets merge duplicates, and a name dropped from all three lists would leave them equal; the
  // fixed count catches both.
  EXPECT_EQ(in_table.size(), 111u);
  EXPECT_EQ(in_def, in_table) << "def: " << listing(in_def);
  EXPECT_EQ(in_dll, in_table) << "dll: " << listing(in_dll);
}

// Asks the loader for each name, independently of the lists compared above.
TEST(ExportTable, GapNamesAreNotExported) {
  for (const char* name : probe::kGapNames)
    EXPECT_EQ(dll::symbol(name), nullptr) << name << " must not be exported";
}

}  // namespace
