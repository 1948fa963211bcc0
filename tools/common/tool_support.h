// What every user tool does with a driver: load exactly the file named and
// say in words why it did not load or is no driver of this interface, look
// its exports up by name, and format text for its output. open_driver is
// the one way a tool opens a driver; it returns its reasons as text, so
// that a console tool can print them and a window can show them.
#pragma once

#include <windows.h>

#include <string>

namespace tools {

// Formats like printf into a string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Returns the full path of a path as a user means it: a relative path, a
// bare file name included, is taken from the current folder.
std::string full_path(const std::string& path);

// Returns the full path of a file of that name in the running program's
// folder.
std::string beside_program(const char* name);

// A driver as a tool loaded it, or why it did not load.
struct LoadedDriver {
  HMODULE module = nullptr;  // null when it did not load
  std::string path;          // the module loaded, else the full path tried
  std::string error;         // "cannot load PATH: why", empty when loaded
};

// Loads exactly the file at that path (made full, the DLLs it imports
// looked for beside it first) and gives the path of the module loaded.
// When it does not load, says why in words; tool, the program's file name,
// names the build of it that could load a DLL of the other architecture.
LoadedDriver open_driver(const std::string& path, const char* tool);

// Returns "" when the module exports every name of this interface, else
// "not a driver of this interface: N of the M exports missing (first:
// NAME)": NAME is `first` when a tool names the first it missed itself,
// else the first missing in the export table's order.
std::string interface_gap(HMODULE module, const char* first = nullptr);

// Returns the address of the module's export of that name, or null.
const void* export_address(HMODULE module, const char* name);

// Returns the module's export of that name as a function of type F, or null.
template <typename F>
F export_function(HMODULE module, const char* name) {
  return reinterpret_cast<F>(const_cast<void*>(export_address(module, name)));
}

}  // namespace tools
