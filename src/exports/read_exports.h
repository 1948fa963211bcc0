// The read exports (ea, ead, eb, their stdcall and cdecl forms and their
// all-double forms), defined in the joystick source's own file over its two
// reads, so that each export has the query compiled into its own body: no
// call into another unit, no forwarder calling its register-family core,
// and the joystick's identifier loaded from the variable set at load.
//
// A source defines, in namespace joydrv, the two functions declared below
// (inline, so that each export takes its own copy), then writes
// JOYDRV_READ_EXPORTS() once at file scope.
#pragma once

#include <cstdint>

#include "abi/abi.h"
#include "core/inputs.h"
#include "core/core_ops.h"
#include "core/joystick_choice.h"
#include "exports/channel_conversion.h"
#include "exports/thread_storage.h"

namespace joydrv {

// Reads analog input `channel` of joystick `joystick` (a winmm identifier,
// 0 to 15; channel 0 to 5: the axes X Y Z R U V, 6: the hat) with exactly
// one query of the platform, made for every channel; a channel of 7 or
// more reads 0, and so does any channel when the query fails, the same on
// every call.
uint32_t source_read_analog(uint32_t joystick, uint32_t channel);
// Reads the button word of joystick `joystick` with exactly one query of
// the platform (bit n set: button n pressed); a query that fails reads 0.
uint32_t source_read_buttons(uint32_t joystick);

// Queries the joystick once and returns the field an analog channel reads,
// or 0 for a channel that does not exist: the query comes first, so an
// out-of-range read still samples the joystick.
__attribute__((always_inline)) inline uint32_t analog_field(int32_t channel) {
  return source_read_analog(chosen_joystick(), static_cast<uint32_t>(channel));
}

// Reads an analog input as field / 256 rounded down, or 777.
__attribute__((always_inline)) inline int32_t read_ea(int32_t channel) {
  const uint32_t field = analog_field(channel);
  if (!accepts(CoreOp::ea, channel)) return core_op(CoreOp::ea).reply;
  return static_cast<int32_t>(field >> 8);
}

// Reads an analog input as the exact double field / 256, or 777.0.
__attribute__((always_inline)) inline double read_ead(int32_t channel) {
  const uint32_t field = analog_field(channel);
  if (!accepts(CoreOp::ead, channel)) return abi::int_result(core_op(CoreOp::ead).reply);
  return abi::field_result(field);
}

// Reads one button as 0 or 1; channels above 9 read 0.
__attribute__((always_inline)) inline int32_t read_eb(int32_t channel) {
  const uint32_t buttons = source_read_buttons(chosen_joystick());
  if (!accepts(CoreOp::eb, channel)) return core_op(CoreOp::eb).reply;
  return static_cast<int32_t>((buttons >> channel) & 1u);
}

// The channel of an all-double form, converted on its two words.
__attribute__((always_inline)) inline int32_t channel_of_double(const double& channel) {
  const AliasWord* words = reinterpret_cast<const AliasWord*>(&channel);
  return channel_from_words(words[0], words[1], kNoChannel);
}

// Reads an analog input into the calling thread's double cell. The read's
// own real result is stored as one double: ead's values are exact doubles
// and never NaNs, so the store changes nothing and raises nothing, and the
// host's 64-bit load of the cell is served by one store (two 32-bit stores
// of the bits would stall it on 32 bits). The block is found after the
// query, so that its address needs no saved register through the call.
__attribute__((always_inline)) inline const double* read_pead(int32_t channel) {
  return store_double_cell(read_ead(channel));
}

}  // namespace joydrv

// The bit-level analog read of core_ops.h, the fifteen read exports and
// the two pointer forms of ead.
// Each family's form has the same body; the conventions come from the
// declarations in joydrv32.h.
#define JOYDRV_READ_EXPORTS()                                                          \
  uint64_t joydrv::read_analog_bits(int32_t channel) {                                 \
    const uint32_t field = analog_field(channel);                                      \
    if (!accepts(CoreOp::ead, channel)) return kAnalogInReplyBits;                     \
    return double_bits_from_u32(field, 8);                                             \
  }                                                                                    \
  extern "C" {                                                                         \
  /* defines: ea, stdea, cea */                                                        \
  JOYDRV_READ_FAMILIES(ea, int32_t, int32_t channel, joydrv::read_ea(channel))         \
  /* defines: ead, stdead, cead */                                                     \
  JOYDRV_READ_FAMILIES(ead, double, int32_t channel, joydrv::read_ead(channel))        \
  /* defines: eb, stdeb, ceb */                                                        \
  JOYDRV_READ_FAMILIES(eb, int32_t, int32_t channel, joydrv::read_eb(channel))         \
  /* defines: eadouble, stdeadouble, ceadouble */                                      \
  JOYDRV_READ_FAMILIES(eadouble, double, double channel,                               \
                       joydrv::read_ead(joydrv::channel_of_double(channel)))           \
  /* defines: ebdouble, stdebdouble, cebdouble */                                      \
  JOYDRV_READ_FAMILIES(ebdouble, double, double channel,                               \
                       joydrv::abi::int_result(                                        \
                           joydrv::read_eb(joydrv::channel_of_double(channel))))       \
  const double* pead(int32_t channel) { return joydrv::read_pead(channel); }          \
  const double* pstdead(int32_t channel) { return joydrv::read_pead(channel); }       \
  }
#define JOYDRV_READ_FAMILIES(op, result_type, param, body) \
  result_type op(param) { return body; }                  \
  result_type std##op(param) { return body; }             \
  result_type c##op(param) { return body; }
