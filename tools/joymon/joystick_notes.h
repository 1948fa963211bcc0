// What joymon says of the machine's joysticks: which one the loaded driver
// reads and whether winmm answers for it, the notes that explain a
// snapshot (no reading, the joysticks that answer instead, a simulated
// joystick), and the listing of ids 0 to 15 with the copy that reads each.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>
#include <string>
#include <vector>

#include "channel_driver.h"

namespace joymon {

using Driver = tools::ChannelDriver;
using tools::WinmmAnswer;

// What winmm says of the joystick a driver reads, and which others answer.
struct Machine {
  WinmmAnswer own;
  std::vector<uint32_t> others;
};

// Asks winmm of the joystick id and, when it does not answer, of the others.
Machine ask_machine(uint32_t id);

// Asks winmm at most once a second, for the live table: the answer
// changes only when a joystick is plugged in or out.
struct WinmmCache {
  bool asked = false;
  DWORD at = 0;
  Machine answer = {{false, 0}, {}};

  Machine ask(uint32_t id) {
    const DWORD now = GetTickCount();
    if (!asked || now - at >= 1000) {
      answer = ask_machine(id);
      at = now;
      asked = true;
    }
    return answer;
  }
};

// Returns the identifier the loaded driver reads, and its words.
uint32_t joystick_of(const Driver& d, std::string* words);

// Tells whether the driver reads no joystick at all: not simulated, and
// winmm says its joystick does not answer.
bool no_reading(const Driver& d, const Machine& m);

// Returns the notes that explain a snapshot: a simulated joystick, or a
// driver whose joystick does not answer, with the joysticks that do.
std::vector<std::string> notes_for(const Driver& d, const tools::Snapshot& s, uint32_t id,
                                   const Machine& m);

// Prints what winmm says of the joysticks 0 to 15, the file name of the
// copy of the driver that reads each, and the commands that make a copy;
// returns 1 on a system without the joystick functions, else 0.
int print_list(const std::string& driver);

}  // namespace joymon
