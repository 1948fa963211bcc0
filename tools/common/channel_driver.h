// A driver of this interface as the user tools call it: the exports of the
// channels and texts in the stdcall family (and crsa, since that family has
// no integer read-back), one reading of every channel, and what the
// system's winmm says of a joystick, which the driver itself cannot tell.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>
#include <string>

#include "core/core_ops.h"
#include "exports/export_types.h"
#include "host_abi.h"
#include "tool_support.h"

namespace tools {

constexpr int32_t kAnalogCount = joydrv::channel_count(joydrv::ChannelKind::AnalogIn);
constexpr int32_t kButtonCount = joydrv::channel_count(joydrv::ChannelKind::Button);
constexpr int32_t kRelayCount = joydrv::channel_count(joydrv::ChannelKind::Relay);
// The hat is the last analog input; the others are axes.
constexpr int32_t kHatChannel = kAnalogCount - 1;
static_assert(joydrv::channel_count(joydrv::ChannelKind::AnalogOut) == 1,
              "the tools show and set the one analog output, channel 0");

// The driver and the simulated-joystick driver of this build's size, which
// the tools open by default and suggest when no joystick answers.
constexpr const char kDefaultDriver[] = JOY_HOST_DRIVER;
constexpr const char kSimulatedDriver[] = JOY_HOST_SIMULATED_DRIVER;

// A loaded driver and the exports the tools call.
struct ChannelDriver {
  HMODULE module = nullptr;
  std::string path;  // the file the system actually loaded
  JOY_FN_TYPE(stdtitre) title;
  JOY_FN_TYPE(stddetail) detail;
  JOY_FN_TYPE(stdnea) analog_name;
  JOY_FN_TYPE(stdneb) button_name;
  JOY_FN_TYPE(stdnsad) output_name;
  JOY_FN_TYPE(stdnsb) relay_name;
  JOY_FN_TYPE(stdea) read_int;
  JOY_FN_TYPE(stdeb) read_button;
  JOY_FN_TYPE(stdrsb) read_relay;
  JOY_FN_TYPE(stdead) read_double;
  JOY_FN_TYPE(stdrsad) read_output;
  JOY_FN_TYPE(crsa) read_output_int;
  JOY_FN_TYPE(stdsb) set_relay;
  JOY_FN_TYPE(stdsa) set_output_int;
  JOY_FN_TYPE(stdsad) set_output;
};

// One reading of every channel, taken together for one refresh.
struct Snapshot {
  int32_t ea[kAnalogCount];
  double ead[kAnalogCount];
  int32_t eb[kButtonCount];
  int32_t rsa;
  double rsad;
  int32_t rsb[kRelayCount];
};

// Takes a driver as open_driver gave it and looks up what the tools call,
// refusing one that lacks an export of the interface. On failure returns
// false, leaves nothing loaded and puts the reason in words in *why:
// "cannot load PATH: why" for a DLL that did not load, or "PATH: not a
// driver of this interface: ...".
bool bind_channel_driver(const LoadedDriver& loaded, ChannelDriver* d, std::string* why);

// Unloads the driver.
void close_channel_driver(ChannelDriver* d);

// Reads every channel once.
Snapshot take_snapshot(const ChannelDriver& d);

// Describes a reading of the hat (its ead, the field / 256) as a direction
// and its angle with the unit, "up-right 45.00 deg", or "centred"; every
// tool names the hat this way.
std::string hat_direction(double ead);

// Tells whether a driver's title says that its joystick is simulated.
bool is_simulated(const char* title);

// Returns a text a driver gave, or the empty text when it gave none: a
// driver of another make may answer a name query with a null address.
inline const char* text_or_empty(const char* text) { return text != nullptr ? text : ""; }

// What winmm answers for a joystick: JOYERR_NOERROR when it answers,
// another code when not; `available` is false on a system without the
// joystick functions.
struct WinmmAnswer {
  bool available;
  MMRESULT code;
};

// Asks the system's winmm itself whether the joystick of that identifier
// answers.
WinmmAnswer ask_winmm(uint32_t id);

}  // namespace tools
