// The machine's joysticks as the tools show them: what winmm says of each
// identifier from 0 to 15 (whether it answers, its product name, axes and
// buttons), which joystick a loaded driver reads from its file name, and
// the name of the driver's copy that reads a given joystick with the
// commands that make it.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// What winmm says of one joystick identifier.
struct JoystickInfo {
  uint32_t id;
  MMRESULT code;        // of joyGetPosEx: JOYERR_NOERROR when it answers
  bool has_caps;        // joyGetDevCaps answered
  std::string product;  // its product name, when it has caps
  uint32_t axes, buttons;
};

// What winmm says of the identifiers 0 to 15; empty on a system without
// the joystick functions.
std::vector<JoystickInfo> list_joysticks();

// Asks winmm whether the joystick of that identifier answers, with the
// code it gives; false in *available on a system without the functions.
MMRESULT ask_joystick(uint32_t id, bool* available);

// Returns identifiers as a list in words: "1", "1 and 4", "1, 4 and 7".
std::string id_list(const std::vector<uint32_t>& ids);

// Says in words why a joystick does not answer, for the codes a user meets.
const char* winmm_words(MMRESULT code);

// Returns the identifier a driver module of that path reads, and in
// *words how the tools say it: "joystick 1", or "joystick 0 (the name
// ends in -16, which is no winmm joystick: copies end in -0 to -15)".
uint32_t joystick_read_by(const std::string& path, std::string* words);

// Returns the file name of the copy of a driver (a file name or a path;
// its own number, if any, left out) that reads joystick id: "joydrv32-1.dll";
// for id 0 the driver's own name without a number.
std::string copy_name(const std::string& driver, uint32_t id);

// The commands that make the copy for id in the driver's folder, for
// Windows' cmd and for a Unix shell under Wine; empty for id 0, which the
// driver under its own name reads.
std::string copy_command_cmd(const std::string& driver, uint32_t id);
std::string copy_command_unix(const std::string& driver, uint32_t id);

}  // namespace tools
