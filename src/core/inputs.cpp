// The names of the joystick input channels: six axes and the hat as analog
// inputs, buttons 0 to 9 as binary inputs. The reads themselves are defined
// with the joystick source (exports/read_exports.h).
#include "core/inputs.h"

using namespace joydrv;

// The name of an analog input or a button, or the empty name for a channel
// out of range; nead is nea for the reading as a double.
const char* nea(int32_t channel) { return channel_name(ChannelKind::AnalogIn, channel); }
const char* nead(int32_t channel) { return nea(channel); }
const char* neb(int32_t channel) { return channel_name(ChannelKind::Button, channel); }
