// The panel's one door to a driver: loading it by path through the tools'
// shared loading code, refusing a DLL that is not a driver of this
// interface, and reading every channel through the stdcall-family exports.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "core/core_ops.h"
#define JOYDRV_NO_IMPORT_LIBRARY  // the panel loads the driver it is given
#include "joydrv32.h"

namespace panel {

constexpr int kAnalogCount = joydrv::channel_count(joydrv::ChannelKind::AnalogIn);
constexpr int kButtonCount = joydrv::channel_count(joydrv::ChannelKind::Button);
constexpr int kRelayCount = joydrv::channel_count(joydrv::ChannelKind::Relay);
static_assert(kAnalogCount == 7, "the panel draws X/Y, four bars and the hat");
static_assert(joydrv::channel_count(joydrv::ChannelKind::AnalogOut) == 1,
              "the panel shows and sets the one analog output, channel 0");

using StdName = const char*(JOYDRV_STDCALL*)(int32_t);
using StdText = const char*(JOYDRV_STDCALL*)();
using StdInt = int32_t(JOYDRV_STDCALL*)(int32_t);
using StdIntInt = int32_t(JOYDRV_STDCALL*)(int32_t, int32_t);
using StdDbl = double(JOYDRV_STDCALL*)(int32_t);
using StdIntDbl = double(JOYDRV_STDCALL*)(int32_t, double);
using CInt = int32_t(JOYDRV_CDECL*)(int32_t);

// A loaded driver and the exports the panel calls.
struct Driver {
  HMODULE module = nullptr;
  std::string path;  // the file the system actually loaded
  StdText title, detail;
  StdName analog_name, button_name, output_name, relay_name;
  StdInt read_int, read_button, read_relay;
  StdDbl read_double, read_output;
  CInt read_output_int;  // the stdcall family has no integer read-back
  StdIntInt set_relay;
  StdIntDbl set_output;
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

// Returns a text the driver gave, or the empty text when it gave none: a
// driver of another make may answer a name query with a null address.
inline const char* text_or_empty(const char* text) { return text != nullptr ? text : ""; }

// Loads the DLL at path and fills the driver; on failure returns false,
// leaves nothing loaded and puts the reason in words in *why.
bool open_driver(const std::string& path, Driver* driver, std::string* why);

// Unloads the driver.
void close_driver(Driver* driver);

// Reads every channel once.
Snapshot take_snapshot(const Driver& d);

// Tells whether the driver's title says that its joystick is simulated.
bool is_simulated(const Driver& d);

// Asks the system's winmm whether joystick 0 answers; the driver cannot
// tell, since it reports a missing joystick as a joystick at rest.
bool joystick_answers();

}  // namespace panel
