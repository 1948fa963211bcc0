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

// The field each analog channel reads, in channel order.
constexpr uint32_t JoyRecordEx::* const kAnalogFields[kAnalogCount] = {
    &JoyRecordEx::x, &JoyRecordEx::y, &JoyRecordEx::z,  &JoyRecordEx::r,
    &JoyRecordEx::u, &JoyRecordEx::v, &JoyRecordEx::pov};

// Queries the joystick once and returns the field an analog channel reads;
// the caller has already checked the channel. The record starts all zero,
// so a failed query reads as 0, the same on every call.
uint32_t query_analog_field(uint32_t channel) {
  // Field by field: GCC zeroes a whole record with a string store, whose
  // start-up costs more than the thirteen plain stores.
  JoyRecordEx record;
  record.size = kRecordExSize;
  record.flags = kReturnAll;
  record.x = record.y = record.z = record.r = record.u = record.v = 0;
  record.buttons = record.button_number = record.pov = 0;
  record.reserved1 = record.reserved2 = 0;
  kJoystickSource.query_extended(&record);
  return channel < kAnalogCount ? record.*kAnalogFields[channel] : 0;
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
double ead(int32_t channel) {
  const uint32_t field = query_analog_field(static_cast<uint32_t>(channel));
  if (static_cast<uint32_t>(channel) >= kAnalogCount) return int_result(kAnalogInReply);
#if defined(__i386__)
  if (field < (1u << 24)) {
    // A field below 2^24 and its quotient by 256 have at most 24 significant
    // bits: the integer load and the product are exact under every precision
    // control and rounding mode, and raise nothing. It saves building the
    // double on its bits, whose load from three stores stalls.
    static const float kOneIn256 = 0.00390625f;
    const int32_t whole = static_cast<int32_t>(field);
    double result;
    __asm__("fildl %1\n\tfmuls %2" : "=t"(result) : "m"(whole), "m"(kOneIn256));
    return result;
  }
#endif
  return double_result(double_bits_from_u32(field, 8));
}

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
