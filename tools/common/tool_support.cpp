#include "tool_support.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "exports/export_info.h"
#include "host_abi.h"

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

// The longest path the A functions handle in a long-path-aware system.
constexpr DWORD kPathRoom = 32768;

// The machine this program is built for, and the other x86 one.
constexpr WORD kOurMachine = JOY_HOST_MACHINE, kOtherMachine = JOY_HOST_OTHER_MACHINE;
constexpr int kOurBits = JOY_HOST_BITS, kOtherBits = JOY_HOST_OTHER_BITS;

// Returns the Machine field of a PE file's header, 0 when the file is no
// PE file at all, or -1 when it cannot be read.
long pe_machine(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return -1;
  IMAGE_DOS_HEADER dos = {};
  DWORD signature = 0;
  IMAGE_FILE_HEADER header = {};
  const bool pe = std::fread(&dos, sizeof dos, 1, f) == 1 && dos.e_magic == IMAGE_DOS_SIGNATURE &&
                  dos.e_lfanew > 0 && std::fseek(f, dos.e_lfanew, SEEK_SET) == 0 &&
                  std::fread(&signature, sizeof signature, 1, f) == 1 &&
                  signature == IMAGE_NT_SIGNATURE &&
                  std::fread(&header, sizeof header, 1, f) == 1;
  std::fclose(f);
  return pe ? header.Machine : 0;
}

// Returns the name of the first DLL that a PE file imports and that is
// found neither beside it nor where the system looks for DLLs, or "" when
// the file cannot be read as a DLL or every import is found.
std::string missing_import(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return "";
  std::vector<unsigned char> file;
  unsigned char chunk[65536];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, f)) > 0 && file.size() < (64u << 20);)
    file.insert(file.end(), chunk, chunk + got);
  std::fclose(f);
  // Step 1: the headers, and the import directory's place.
  const auto at = [&file](size_t offset, size_t size) -> const void* {
    return offset <= file.size() && size <= file.size() - offset ? &file[offset] : nullptr;
  };
  const auto* dos = static_cast<const IMAGE_DOS_HEADER*>(at(0, sizeof(IMAGE_DOS_HEADER)));
  if (dos == nullptr || dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew < 0) return "";
  const size_t nt = static_cast<size_t>(dos->e_lfanew);
  const auto* header = static_cast<const IMAGE_FILE_HEADER*>(at(nt + 4, sizeof(IMAGE_FILE_HEADER)));
  const auto* magic = static_cast<const WORD*>(at(nt + 4 + sizeof(IMAGE_FILE_HEADER), 2));
  if (header == nullptr || magic == nullptr) return "";
  const size_t optional = nt + 4 + sizeof(IMAGE_FILE_HEADER);
  const IMAGE_DATA_DIRECTORY* imports = nullptr;
  if (*magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC && header->SizeOfOptionalHeader >= sizeof(IMAGE_OPTIONAL_HEADER32))
    imports = &static_cast<const IMAGE_OPTIONAL_HEADER32*>(at(optional, sizeof(IMAGE_OPTIONAL_HEADER32)))
                   ->DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  else if (*magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC && header->SizeOfOptionalHeader >= sizeof(IMAGE_OPTIONAL_HEADER64))
    imports = &static_cast<const IMAGE_OPTIONAL_HEADER64*>(at(optional, sizeof(IMAGE_OPTIONAL_HEADER64)))
                   ->DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports == nullptr || imports->VirtualAddress == 0) return "";
  // Step 2: addresses in the image to places in the file, by the sections.
  const size_t sections = optional + header->SizeOfOptionalHeader;
  const auto offset_of = [&](DWORD rva) -> size_t {
    for (WORD i = 0; i < header->NumberOfSections; ++i) {
      const auto* s = static_cast<const IMAGE_SECTION_HEADER*>(
          at(sections + i * sizeof(IMAGE_SECTION_HEADER), sizeof(IMAGE_SECTION_HEADER)));
      if (s == nullptr) return SIZE_MAX;
      const DWORD size = s->Misc.VirtualSize ? s->Misc.VirtualSize : s->SizeOfRawData;
      if (rva >= s->VirtualAddress && rva - s->VirtualAddress < size)
        return s->PointerToRawData + (rva - s->VirtualAddress);
    }
    return SIZE_MAX;
  };
  // Step 3: each imported DLL's name, looked for beside the file first.
  const std::string folder = path.substr(0, path.find_last_of("\\/") + 1);
  size_t entry = offset_of(imports->VirtualAddress);
  for (int n = 0; n < 1024; ++n, entry += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
    const auto* d = static_cast<const IMAGE_IMPORT_DESCRIPTOR*>(at(entry, sizeof(IMAGE_IMPORT_DESCRIPTOR)));
    if (d == nullptr || d->Name == 0) return "";
    const size_t name_at = offset_of(d->Name);
    if (at(name_at, 1) == nullptr) return "";
    const char* start = reinterpret_cast<const char*>(&file[name_at]);
    const std::string name(start, strnlen(start, file.size() - name_at));
    if (GetFileAttributesA((folder + name).c_str()) != INVALID_FILE_ATTRIBUTES) continue;
    const HMODULE found = LoadLibraryExA(name.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (found != nullptr) {
      FreeLibrary(found);
      continue;
    }
    return name;
  }
  return "";
}

// Returns the system's text for an error code, without its full stop.
std::string system_text(DWORD error) {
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

// Says in words why the DLL at that full path did not load. What the file
// is comes first: Windows gives one code for a missing file and a missing
// DLL it imports, and one for a file of no DLL and a DLL of the other
// architecture.
std::string why_not_loaded(const std::string& path, DWORD error, const char* tool) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    if (error == ERROR_ACCESS_DENIED) return "access to the file was denied";
    return "the file does not exist";
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "it is a folder, not a DLL";
  const long machine = pe_machine(path);
  if (machine == 0) return "it is not a Windows DLL";
  if (machine == kOtherMachine)
    return format("a %d-bit DLL cannot be loaded by this %d-bit program: use the %d-bit %s.exe, "
                  "which lies beside the %d-bit driver (in the win%d package, or in "
                  "build/win%d/bin of a build)",
                  kOtherBits, kOurBits, kOtherBits, tool, kOtherBits, kOtherBits, kOtherBits);
  if (machine > 0 && machine != kOurMachine)
    return format("it is a DLL for another kind of processor (machine 0x%04lX), not for this "
                  "%d-bit program", static_cast<unsigned long>(machine), kOurBits);
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_MOD_NOT_FOUND: {
      const std::string missing = missing_import(path);
      return missing.empty() ? "a DLL it needs was not found"
                             : "a DLL it needs was not found: " + missing;
    }
    case ERROR_PROC_NOT_FOUND: return "a DLL it needs lacks a function it imports";
    case ERROR_DLL_INIT_FAILED: return "its initialisation failed";
    case ERROR_ACCESS_DENIED: return "access to the file was denied";
    case ERROR_BAD_EXE_FORMAT: return "it is not a valid Windows DLL";
  }
  return format("%s (error %lu)", system_text(error).c_str(), error);
}

// Returns the file name of a module as the system loaded it.
std::string module_path(HMODULE module) {
  std::vector<char> path(kPathRoom);
  const DWORD length = GetModuleFileNameA(module, path.data(), kPathRoom);
  return std::string(path.data(), length < kPathRoom ? length : 0);
}

}  // namespace

std::string full_path(const std::string& path) {
  std::vector<char> full(kPathRoom);
  const DWORD length = GetFullPathNameA(path.c_str(), kPathRoom, full.data(), nullptr);
  return length > 0 && length < kPathRoom ? std::string(full.data(), length) : path;
}

std::string beside_program(const char* name) {
  std::string folder = module_path(nullptr);
  const size_t slash = folder.find_last_of("\\/");
  folder.resize(slash == std::string::npos ? 0 : slash + 1);
  return folder + name;
}

LoadedDriver open_driver(const std::string& path, const char* tool) {
  LoadedDriver d;
  d.path = full_path(path);
  // A full path is loaded as it is, never looked for along the search
  // path; the altered search looks for its imports beside it first.
  d.module = LoadLibraryExA(d.path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (d.module == nullptr) {
    const DWORD error = GetLastError();
    d.error = format("cannot load %s: %s", d.path.c_str(),
                     why_not_loaded(d.path, error, tool).c_str());
    return d;
  }
  const std::string loaded = module_path(d.module);
  if (!loaded.empty()) d.path = loaded;
  return d;
}

std::string interface_gap(HMODULE module, const char* first) {
  int missing = 0;
  for (const joydrv::ExportInfo& e : joydrv::kExports) {
    if (export_address(module, e.name) != nullptr) continue;
    if (missing++ == 0 && first == nullptr) first = e.name;
  }
  if (missing == 0) return "";
  return format("not a driver of this interface: %d of the %d exports missing (first: %s)",
                missing, joydrv::kExportCount, first);
}

const void* export_address(HMODULE module, const char* name) {
  return reinterpret_cast<const void*>(GetProcAddress(module, name));
}

}  // namespace tools
