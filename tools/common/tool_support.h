// What every user tool does with a driver: load it by the path given and
// say in words why it did not load, look its exports up by name, and
// format text for its output.
#pragma once

#include <windows.h>

#include <string>

namespace tools {

// Formats like printf into a string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Loads the driver DLL at the path given, as a user's program would. When
// it does not load, prints "TOOL: cannot load PATH (error N): why" on the
// standard error and returns null.
HMODULE load_driver(const char* tool, const char* path);

// Returns the address of the module's export of that name, or null.
const void* export_address(HMODULE module, const char* name);

// Returns the module's export of that name as a function of type F, or null.
template <typename F>
F export_function(HMODULE module, const char* name) {
  return reinterpret_cast<F>(const_cast<void*>(export_address(module, name)));
}

// Returns why the module is not a driver of this interface ("not a driver
// of this interface: N of the 111 exports missing (first: NAME)"), or the
// empty text when it exports every name of the interface.
std::string missing_exports(HMODULE module);

}  // namespace tools
