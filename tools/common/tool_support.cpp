#include "tool_support.h"

#include <cstdarg>
#include <cstdio>

#include "exports/export_info.h"

namespace tools {

std::string format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, fmt, args);
  va_end(args);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(&text[0], text.size() + 1, fmt, again);
  va_end(again);
  return text;
}

namespace {

// Says in words why a DLL did not load: the reasons a user meets in our
// own words, the system's text for the others.
std::string why_not_loaded(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_MOD_NOT_FOUND:
      // Windows gives the same code when a DLL the driver imports is missing.
      return "the file, or a DLL it needs, was not found";
    case ERROR_BAD_EXE_FORMAT: return "it is not a 32-bit Windows DLL";
    case ERROR_PROC_NOT_FOUND: return "a DLL it needs lacks a function it imports";
    case ERROR_DLL_INIT_FAILED: return "its initialisation failed";
    case ERROR_ACCESS_DENIED: return "access to the file was denied";
  }
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string words = length > 0 ? std::string(text, length) : "no reason given";
  LocalFree(text);
  // The system's texts end with a full stop and a line break.
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.'))
    words.pop_back();
  return words;
}

}  // namespace

HMODULE load_driver(const char* tool, const char* path) {
  const HMODULE module = LoadLibraryA(path);
  if (module == nullptr) {
    const DWORD error = GetLastError();
    std::fprintf(stderr, "%s: cannot load %s (error %lu): %s\n", tool, path, error,
                 why_not_loaded(error).c_str());
  }
  return module;
}

const void* export_address(HMODULE module, const char* name) {
  return reinterpret_cast<const void*>(GetProcAddress(module, name));
}

std::string missing_exports(HMODULE module) {
  int missing = 0;
  const char* first = nullptr;
  for (const joydrv::ExportInfo& e : joydrv::kExports) {
    if (export_address(module, e.name) != nullptr) continue;
    if (missing++ == 0) first = e.name;
  }
  if (missing == 0) return std::string();
  return format("not a driver of this interface: %d of the %d exports missing (first: %s)",
                missing, joydrv::kExportCount, first);
}

}  // namespace tools
