// The names of the joystick input channels: six axes and the hat as analog
// inputs, buttons 0 to 9 as binary inputs. The reads themselves are defined
// with the joystick source (exports/read_exports.h).
#include "core/inputs.h"

using namespace joydrv;

// Returns the name of an analog input, or the empty name.
const char* nea(int32_t channel) { return channel_name(ChannelKind::AnalogIn, channel); }

// Returns the name of an analog input read as a double: the same as nea.
const char* nead(int32_t channel) { return nea(channel); }

// Returns the name of a button, or the empty name.
const char* neb(int32_t channel) { return channel_name(ChannelKind::Button, channel); }
