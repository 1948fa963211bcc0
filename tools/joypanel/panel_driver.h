// The panel's driver: the tools' shared one, opened by path with
// tools::open_driver and bound by tools::bind_channel_driver, which refuses
// a DLL that is not a driver of this interface, and read through the
// stdcall-family exports.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "channel_driver.h"

namespace panel {

using tools::kAnalogCount;
using tools::kButtonCount;
using tools::kHatChannel;
using tools::kRelayCount;
using tools::Snapshot;
using tools::take_snapshot;
using tools::text_or_empty;
using Driver = tools::ChannelDriver;
static_assert(kAnalogCount == 7, "the panel draws X/Y, four bars and the hat");

// Unloads the driver.
inline void close_driver(Driver* d) { tools::close_channel_driver(d); }

// Tells whether the driver's title says that its joystick is simulated.
inline bool is_simulated(const Driver& d) { return tools::is_simulated(d.title()); }

// Asks the system's winmm whether the joystick of that identifier answers;
// the driver cannot tell, since it reads 0 on every channel when none
// answers.
inline bool joystick_answers(uint32_t id) {
  const tools::WinmmAnswer answer = tools::ask_winmm(id);
  return answer.available && answer.code == JOYERR_NOERROR;
}

}  // namespace panel
