// The joystick source: the texts that identify the driver built on it. Core
// code sees only this table, never <windows.h>; each backend in platform/
// (or a test fake) defines kJoystickSource, and a driver links exactly one.
// What the input channels read, each backend defines in its own file with
// the read exports (exports/read_exports.h), so that every read has its
// query compiled in.
#pragma once

#include <cstdint>

#include "core/core_ops.h"

namespace joydrv {

struct JoystickSource {
  // The driver's title and detail texts under its own name: static, ASCII,
  // never changing.
  const char* title;
  const char* detail;
  // The texts of a copy that reads a joystick its name gives: the same
  // texts with the one '#' replaced by the joystick's number when loaded.
  const char* numbered_title;
  const char* numbered_detail;
};

extern const JoystickSource kJoystickSource;

}  // namespace joydrv
