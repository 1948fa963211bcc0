// The bindings written from the export table for hosts that do not read
// C headers: a Pascal unit, a Python module (ctypes) and a VBA module, and
// the Pascal program that calls every export through the unit.
#pragma once

#include <string>

#include "exports/export_info.h"

namespace joydrv::gen {

// The name a declaration gives a parameter of an export: "channel",
// "value", or "ignored" for the identification exports' argument.
const char* param_name(const ExportInfo& e, Param p);

std::string pascal_unit();
std::string pascal_calls();
std::string python_module();
std::string vba_module();

}  // namespace joydrv::gen
