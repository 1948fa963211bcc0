// The floor of the reads: a hand-written reader that does the least a read
// must do (prepare the record, make one query of the joystick the module
// imports, test the channel unsigned, hand the result over where the ABI
// puts it), exported under the driver's own names and conventions, so that
// joybench calls it exactly as it calls the driver. It reads joystick 0 and
// converts a channel double only on the whole-number path; nothing here is
// a driver.
//
// floorplant(steps) arms eadplanted, which is ead with a planted delay of
// `steps` rounds of busy work, and floorbusy, the same busy work alone: the
// benchmark shows with them that a delay put into a read shows in full in
// its loops.
#define _WINMM_
#include <windows.h>
#include <mmsystem.h>

#include <cstdint>

#include "abi/abi.h"
#define JOYDRV_NO_IMPORT_LIBRARY  // defines some of what the header declares
#include "joydrv32.h"

namespace {

// Each analog channel's field, as a word index from dwXpos: the axes X to
// V, then the hat (dwPOV), past dwButtons and dwButtonNumber.
constexpr uint8_t kFieldIndex[7] = {0, 1, 2, 3, 4, 5, 8};
constexpr uint32_t kAnalogChannels = 7;
constexpr uint32_t kButtons = 10;

int32_t g_plant_steps;
uint32_t g_no_bits;

// One extended query of joystick 0; the record's fields from dwXpos on.
inline uint32_t query_field(uint32_t channel) {
  JOYINFOEX r;
  r.dwSize = sizeof r;
  r.dwFlags = JOY_RETURNALL;
  r.dwXpos = r.dwYpos = r.dwZpos = r.dwRpos = r.dwUpos = r.dwVpos = 0;
  r.dwButtons = r.dwButtonNumber = r.dwPOV = 0;
  r.dwReserved1 = r.dwReserved2 = 0;
  joyGetPosEx(0, &r);
  return channel < kAnalogChannels ? (&r.dwXpos)[kFieldIndex[channel]] : 0;
}

// One basic query of joystick 0; its button word.
inline uint32_t query_buttons() {
  JOYINFO r = {};
  joyGetPos(0, &r);
  return r.wButtons;
}

// The field / 256 as a double, as the ABI builds it: on x86-64 a conversion
// and a multiply, both exact; on 32 bits the x87 integer load and scale.
inline double scaled(uint32_t field) { return joydrv::abi::field_result(field); }

inline int32_t floor_ea(int32_t channel) {
  const uint32_t c = static_cast<uint32_t>(channel);
  const uint32_t field = query_field(c);
  return c < kAnalogChannels ? static_cast<int32_t>(field >> 8) : 777;
}
inline double floor_ead(int32_t channel) {
  const uint32_t c = static_cast<uint32_t>(channel);
  const uint32_t field = query_field(c);
  return c < kAnalogChannels ? scaled(field) : 777.0;
}
inline int32_t floor_eb(int32_t channel) {
  const uint32_t c = static_cast<uint32_t>(channel);
  const uint32_t buttons = query_buttons();
  return c < kButtons ? static_cast<int32_t>((buttons >> c) & 1u) : 0;
}

// An integer result as a double, exactly.
inline double as_double(int32_t value) { return joydrv::abi::int_result(value); }

// A channel double's whole number from 0 to 2^21 - 1 on its high word, or
// a channel no read has.
inline int32_t channel_of(double channel) {
  uint64_t bits;
  __builtin_memcpy(&bits, &channel, sizeof bits);
  if (bits == 0) return 0;
  const uint32_t high = static_cast<uint32_t>(bits >> 32);
  const uint32_t shift = 1023 + 20 - (high >> 20);  // wraps for large or negative ones
  if (shift > 20 || static_cast<uint32_t>(bits) != 0) return -1;
  const uint32_t significand = (high & 0x000FFFFFu) | 0x00100000u;
  return (significand & ((1u << shift) - 1)) == 0 ? static_cast<int32_t>(significand >> shift) : -1;
}

// Busy work the processor cannot overlap away: each round four dependent
// chains and the counter, as wide as the core issues.
inline uint32_t busy(int32_t steps, uint32_t seed) {
  uint32_t a = seed, b = seed, c = seed, d = seed;
  for (int32_t i = 0; i < steps; ++i)
    __asm__ volatile("add %4, %0\n\tadd %0, %1\n\tadd %1, %2\n\tadd %2, %3"
                     : "+r"(a), "+r"(b), "+r"(c), "+r"(d) : "r"(i));
  return a ^ b ^ c ^ d;
}

}  // namespace

extern "C" {

#define FLOOR_FAMILIES(name, result_type, param_type, body) \
  result_type name(param_type channel) { return body; }      \
  result_type std##name(param_type channel) { return body; } \
  result_type c##name(param_type channel) { return body; }

FLOOR_FAMILIES(ea, int32_t, int32_t, floor_ea(channel))
FLOOR_FAMILIES(ead, double, int32_t, floor_ead(channel))
FLOOR_FAMILIES(eb, int32_t, int32_t, floor_eb(channel))
FLOOR_FAMILIES(eadouble, double, double, floor_ead(channel_of(channel)))
FLOOR_FAMILIES(ebdouble, double, double, as_double(floor_eb(channel_of(channel))))

// ead with the planted delay, and the delay alone (typed as ea).
JOYDRV_REGISTER double eadplanted(int32_t channel) {
  // The busy work starts from the field and the result waits for it
  // (g_no_bits is 0, which the compiler cannot know).
  const uint32_t c = static_cast<uint32_t>(channel);
  uint32_t field = query_field(c);
  field |= busy(g_plant_steps, field) & g_no_bits;
  return c < kAnalogChannels ? scaled(field) : 777.0;
}
JOYDRV_REGISTER int32_t floorbusy(int32_t channel) {
  return static_cast<int32_t>(busy(g_plant_steps, static_cast<uint32_t>(channel)) & g_no_bits);
}
JOYDRV_CDECL void floorplant(int32_t steps) { g_plant_steps = steps; }

}  // extern "C"
