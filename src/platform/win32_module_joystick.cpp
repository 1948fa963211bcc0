// The module's own file name, as the loader gives it, decides its joystick.
#include "platform/module_joystick.h"

#include "core/joystick_choice.h"

namespace joydrv {
namespace {

// The longest path Windows gives, and its terminator. Static: the loader
// attaches one module at a time, and a stack this large could overflow a
// host's small thread stack.
WCHAR g_path[32768];

}  // namespace

void choose_joystick_of_module(HINSTANCE module) {
  const DWORD capacity = sizeof g_path / sizeof g_path[0];
  DWORD length = GetModuleFileNameW(module, g_path, capacity);
  // A cut path has lost its end, which is where the number stands.
  if (length == 0 || length >= capacity) return;
  // A module loaded by its short name ("JOYDRV~1.DLL") is judged by its long
  // one, which is the name the user gave the file.
  for (DWORD i = 0; i < length; ++i) {
    if (g_path[i] != L'~') continue;
    const DWORD long_length = GetLongPathNameW(g_path, g_path, capacity);
    if (long_length == 0 || long_length >= capacity) return;
    length = long_length;
    break;
  }
  choose_joystick(joystick_of_file_name(g_path, length));
}

}  // namespace joydrv
