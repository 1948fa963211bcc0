// The bindings written from the export table for hosts that do not read
// C headers: a Pascal unit, a Python module (ctypes) and a VBA module, and
// the Pascal program that calls every export through the unit.
#pragma once

#include <string>

namespace joydrv::gen {

std::string pascal_unit();
std::string pascal_calls();
std::string python_module();
std::string vba_module();

}  // namespace joydrv::gen
