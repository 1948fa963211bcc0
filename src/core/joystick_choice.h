// Which joystick a driver module reads, decided once from its own file name:
// a copy named NAME-N.dll, N a winmm identifier from 0 to 15, reads joystick
// N; every other name reads joystick 0. Pure, so that the driver, the tools
// (which show what a loaded driver reads) and the native tests share it.
//
// The rule, on the file name without its folder:
// 1. A final ".dll" is dropped, in any case ("JOYDRV32-2.DLL" is "-2").
// 2. The rest must end in '-' and one or more decimal digits. Leading zeros
//    count for nothing ("-02" is 2); a number above 15 names no winmm
//    joystick, so the module reads joystick 0 and says so in its texts.
// 3. Anything else, such as Explorer's "joydrv32 - Copy.dll" or
//    "joydrv32-1 - Copy (2).dll", is a plain name: joystick 0 and the
//    driver's own texts.
#pragma once

#include <cstddef>
#include <cstdint>

namespace joydrv {

// winmm takes joystick identifiers 0 to 15.
constexpr uint32_t kJoystickIdCount = 16;

enum class JoystickName : uint8_t {
  plain,       // no number at the end of the name: joystick 0, own texts
  numbered,    // ends in -N, N from 0 to 15: joystick N, texts naming it
  not_an_id,   // ends in -N, N above 15: joystick 0, texts naming 0
};

struct JoystickChoice {
  uint32_t id;        // the winmm identifier the module reads
  JoystickName name;  // what its file name said
};

// Applies the rule above to a file name or a full path (either slash), of
// any character type; `length` is the count of characters of `path`.
template <typename Char>
constexpr JoystickChoice joystick_of_file_name(const Char* path, size_t length) {
  size_t start = length;
  while (start > 0 && path[start - 1] != '\\' && path[start - 1] != '/' &&
         path[start - 1] != ':')
    --start;
  size_t end = length;
  // Step 1: drop a final ".dll" in any case.
  if (end - start >= 4 && path[end - 4] == '.') {
    const Char* ext = path + end - 3;
    const bool dll = (ext[0] == 'd' || ext[0] == 'D') && (ext[1] == 'l' || ext[1] == 'L') &&
                     (ext[2] == 'l' || ext[2] == 'L');
    if (dll) end -= 4;
  }
  // Step 2: the digits at the end, and the '-' before them.
  size_t digits = end;
  uint32_t number = 0;
  while (digits > start && path[digits - 1] >= '0' && path[digits - 1] <= '9') {
    --digits;
  }
  if (digits == end || digits == start || path[digits - 1] != '-')
    return {0, JoystickName::plain};
  for (size_t i = digits; i < end; ++i) {
    // Saturates: any number past the identifiers is as good as 16.
    number = number * 10 + static_cast<uint32_t>(path[i] - '0');
    if (number >= kJoystickIdCount) return {0, JoystickName::not_an_id};
  }
  return {number, JoystickName::numbered};
}

// The same for a zero-terminated name.
template <typename Char>
constexpr JoystickChoice joystick_of_file_name(const Char* path) {
  size_t length = 0;
  while (path[length] != 0) ++length;
  return joystick_of_file_name(path, length);
}

// Fixes which joystick this module reads and the texts it identifies
// itself with. Called once, when the module is loaded, before any export;
// a module never told reads joystick 0 under its own texts.
void choose_joystick(JoystickChoice choice);

// The winmm identifier this module reads: set once at load, before any
// export can run, and only read after; the reads load it directly. An
// inline variable, so that every unit has it as its own: on x86-64 GCC
// reaches a variable defined in another unit through a pointer (.refptr),
// a second dependent load in every read.
inline uint32_t g_chosen_joystick = 0;
inline uint32_t chosen_joystick() { return g_chosen_joystick; }

}  // namespace joydrv
