// The DLL exports exactly the names of joydrv32.def and of the export
// table, undecorated, and none of the names the grammar leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <type_traits>

#include "dll_fixture.h"
#include "exports/export_types.h"
#include "joydrv32.h"

namespace {

// GCC keeps the calling convention in a function's type; exports/export_types.h
// compares the type each row describes with the declaration in joydrv32.h,
// so that this file does not compile when the header and the table differ.

// Reads the names of the module's export directory.
std::set<std::string> module_exports(HMODULE module) {
  std::set<std::string> names;
  auto base = reinterpret_cast<const unsigned char*>(module);
  auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  // The headers of the architecture this test is built for, 32 or 64 bits.
  auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  if (dir.Size == 0) return names;
  auto exp = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
  auto name_rvas = reinterpret_cast<const DWORD*>(base + exp->AddressOfNames);
  for (DWORD i = 0; i < exp->NumberOfNames; ++i)
    names.insert(reinterpret_cast<const char*>(base + name_rvas[i]));
  return names;
}

// Reads the export names listed in a module-definition file.
std::set<std::string> def_exports(const char* path) {
  std::set<std::string> names;
  std::ifstream in(path);
  std::string line;
  bool in_exports = false;
  while (std::getline(in, line)) {
    const auto semicolon = line.find(';');
    if (semicolon != std::string::npos) line.erase(semicolon);
    line.erase(std::remove_if(line.begin(), line.end(),
                              [](char c) { return c == ' ' || c == '\t' || c == '\r'; }),
               line.end());
    if (line.empty()) continue;
    if (line == "EXPORTS") { in_exports = true; continue; }
    if (in_exports) names.insert(line);
  }
  return names;
}

std::set<std::string> table_exports() {
  std::set<std::string> names;
  for (const auto& e : joydrv::kExports)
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
  EXPECT_EQ(in_table.size(), static_cast<size_t>(joydrv::kExportCount)) << "a name twice in the table";
  EXPECT_EQ(in_def, in_table) << "def: " << listing(in_def);
  EXPECT_EQ(in_dll, in_table) << "dll: " << listing(in_dll);
}

TEST(ExportTable, GapNamesAreNotExported) {
  for (const char* name : joydrv::kGapNames)
    EXPECT_EQ(dll::symbol(name), nullptr) << name << " must not be exported";
}

}  // namespace
