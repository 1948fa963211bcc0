// Joystick input channels: six axes and the hat as analog inputs, buttons 0
// to 9 as binary inputs. Every read makes exactly one query of its own.
#include "core/channels.h"
#include "core/joystick_source.h"
#include "core/x87.h"

namespace joydrv {

const char kEmptyName[] = "";

namespace {

constexpr uint32_t kAnalogCount = 7;
constexpr uint32_t kButtonCount = 10;

const char* const kAnalogNames[kAnalogCount] = {
    "joystick X", "joystick Y", "joystick Z",  "joystick R",
    "joystick U", "joystick V", "joystick POV"};

const char* const kButtonNames[kButtonCount] = {
    "bouton 0", "bouton 1", "bouton 2", "bouton 3", "bouton 4",
    "bouton 5", "bouton 6", "bouton 7", "bouton 8", "bouton 9"};

// Queries the joystick once and returns the field an analog channel reads;
// the caller has already checked the channel. The record starts all zero,
// so a failed query reads as 0, the same on every call.
uint32_t query_analog_field(uint32_t channel) {
  JoyRecordEx record = {};
  record.size = kRecordExSize;
  record.flags = kReturnAll;
  kJoystickSource.query_extended(&record);
  const uint32_t fields[kAnalogCount] = {record.x, record.y, record.z,
                                         record.r, record.u, record.v,
                                         record.pov};
  return channel < kAnalogCount ? fields[channel] : 0;
}

}  // namespace

// Reads an analog input as the exact double field / 256, or the reply 777.0.
uint64_t read_analog_bits(int32_t channel) {
  // The query comes first: an out-of-range read still samples the joystick.
  const uint32_t field = query_analog_field(static_cast<uint32_t>(channel));
  if (static_cast<uint32_t>(channel) >= kAnalogCount) return kAnalogInReplyBits;
  return double_bits_from_u32(field, 8);
}

}  // namespace joydrv

using namespace joydrv;

// Reads an analog input as field / 256 rounded down, or 777.
int32_t ea(int32_t channel) {
  const uint32_t field = query_analog_field(static_cast<uint32_t>(channel));
  if (static_cast<uint32_t>(channel) >= kAnalogCount) return kAnalogInReply;
  return static_cast<int32_t>(field >> 8);
}

// Reads an analog input as the exact double field / 256, or 777.0.
double ead(int32_t channel) { return double_result(read_analog_bits(channel)); }

// Reads one button as 0 or 1; channels above 9 read 0.
int32_t eb(int32_t channel) {
  JoyRecord record = {};
  kJoystickSource.query_basic(&record);
  if (static_cast<uint32_t>(channel) >= kButtonCount) return 0;
  return static_cast<int32_t>((record.buttons >> channel) & 1u);
}

// Returns the name of an analog input, or the empty name.
const char* nea(int32_t channel) {
  if (static_cast<uint32_t>(channel) >= kAnalogCount) return kEmptyName;
  return kAnalogNames[channel];
}

// Returns the name of an analog input read as a double: the same as nea.
const char* nead(int32_t channel) { return nea(channel); }

// Returns the name of a button, or the empty name.
const char* neb(int32_t channel) {
  if (static_cast<uint32_t>(channel) >= kButtonCount) return kEmptyName;
  return kButtonNames[channel];
}
