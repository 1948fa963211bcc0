// Which joystick the driver module reads, taken from its own file name when
// the loader attaches it.
#pragma once

#include <windows.h>

namespace joydrv {

// Reads the module's file name and chooses its joystick by the rule of
// core/joystick_choice.h. Reads no file, key or variable and queries no
// joystick; a name that cannot be had reads joystick 0.
void choose_joystick_of_module(HINSTANCE module);

}  // namespace joydrv
