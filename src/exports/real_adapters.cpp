// All-double, single and pointer forms: the core operations with channels
// and values as doubles, values as singles, or real results through the
// calling thread's result cell.
#include "abi/abi.h"
#include "core/inputs.h"
#include "core/outputs.h"
#include "exports/channel_conversion.h"
#include "exports/real_adapters.h"
#include "exports/thread_storage.h"

namespace joydrv {

// Each all-double body works on bits; the exports below only unpack their
// arguments in their family's order and load the result.

uint64_t eadouble_bits(uint64_t channel) {
  return read_analog_bits(channel_from_double(channel, kNoChannel));
}
const char* neadouble_bits(uint64_t channel) {
  return nead(channel_from_double(channel, kNoChannel));
}
uint64_t sadouble_bits(uint64_t channel, uint64_t value) {
  return set_analog_bits(channel_from_double(channel, kNoChannel), value);
}
const char* nsadouble_bits(uint64_t channel) {
  return nsad(channel_from_double(channel, kNoChannel));
}
uint64_t rsadouble_bits(uint64_t channel) {
  return read_back_analog_bits(channel_from_double(channel, kNoChannel));
}
uint64_t ebdouble_bits(uint64_t channel) {
  return double_bits_from_i32(eb(channel_from_double(channel, kNoChannel)));
}
const char* nebdouble_bits(uint64_t channel) {
  return neb(channel_from_double(channel, kNoChannel));
}
uint64_t sbdouble_bits(uint64_t channel, uint64_t value) {
  // The value is converted first, then the channel. A value with no integer
  // counts as 0, what the integer store gives with exceptions masked.
  const int32_t integer = channel_from_double(value, 0);
  return double_bits_from_i32(
      sb(channel_from_double(channel, kNoChannel), integer));
}
const char* nsbdouble_bits(uint64_t channel) {
  return nsb(channel_from_double(channel, kNoChannel));
}
uint64_t rsbdouble_bits(uint64_t channel) {
  return double_bits_from_i32(rsb(channel_from_double(channel, kNoChannel)));
}

}  // namespace joydrv

using namespace joydrv;

// The all-double read forms are defined with the joystick source
// (exports/read_exports.h). The two-double register forms take their
// parameters in the order of the ABI (JOY_TWO_DOUBLE_PARAMS).

// Each all-double form exists in the three families with the same body;
// the conventions come from the declarations in joydrv32.h.
#define JOY_ALL_DOUBLE(op, result_type, body)                   \
  result_type op##double(double channel) { return body; }      \
  result_type std##op##double(double channel) { return body; } \
  result_type c##op##double(double channel) { return body; }
#define JOY_ALL_DOUBLE_WITH_VALUE(op, body)                                 \
  double op##double(JOY_TWO_DOUBLE_PARAMS(channel, value)) { return body; }    \
  double std##op##double(double channel, double value) { return body; }    \
  double c##op##double(double channel, double value) { return body; }

extern "C" {

// defines: neadouble, stdneadouble, cneadouble
JOY_ALL_DOUBLE(nea, const char*, neadouble_bits(bits_of(channel)))
// defines: sadouble, stdsadouble, csadouble
JOY_ALL_DOUBLE_WITH_VALUE(sa, abi::double_result(sadouble_bits(bits_of(channel), bits_of(value))))
// defines: nsadouble, stdnsadouble, cnsadouble
JOY_ALL_DOUBLE(nsa, const char*, nsadouble_bits(bits_of(channel)))
// defines: rsadouble, stdrsadouble, crsadouble
JOY_ALL_DOUBLE(rsa, double, abi::double_result(rsadouble_bits(bits_of(channel))))
// defines: nebdouble, stdnebdouble, cnebdouble
JOY_ALL_DOUBLE(neb, const char*, nebdouble_bits(bits_of(channel)))
// defines: sbdouble, stdsbdouble, csbdouble
JOY_ALL_DOUBLE_WITH_VALUE(sb, abi::double_result(sbdouble_bits(bits_of(channel), bits_of(value))))
// defines: nsbdouble, stdnsbdouble, cnsbdouble
JOY_ALL_DOUBLE(nsb, const char*, nsbdouble_bits(bits_of(channel)))
// defines: rsbdouble, stdrsbdouble, crsbdouble
JOY_ALL_DOUBLE(rsb, double, abi::double_result(rsbdouble_bits(bits_of(channel))))

// The single nearest to 77.77, returned by stdeas and ceas for any channel.
constexpr uint32_t kConstantSingle = 0x429B8A3Du;

float stdeas(int32_t) { return abi::single_result(kConstantSingle); }
float ceas(int32_t) { return abi::single_result(kConstantSingle); }

float stdsas(int32_t channel, float value) {
  return abi::single_result(narrow_to_single(
      set_analog_bits(channel, double_bits_from_single(bits_of(value)))));
}
float csas(int32_t channel, float value) {
  return abi::single_result(narrow_to_single(
      set_analog_bits(channel, double_bits_from_single(bits_of(value)))));
}
float stdrsas(int32_t channel) {
  return abi::single_result(narrow_to_single(read_back_analog_bits(channel)));
}
float crsas(int32_t channel) {
  return abi::single_result(narrow_to_single(read_back_analog_bits(channel)));
}

const double* psad(int32_t channel, const double* value) {
  // The value is read once, as bits, before the cell is written: it may be
  // the cell itself. A null address is not read; the call then changes
  // nothing and reports like a channel that does not exist.
  uint64_t result = kOutputReplyBits;
  if (value != nullptr) {
    result = set_analog_bits(channel, bits_of(*value));
  }
  ThreadBlock* block = thread_block();
  block->double_cell = result;
  return reinterpret_cast<const double*>(&block->double_cell);
}

const float* pstdeas(int32_t channel) {
  ThreadBlock* block = thread_block();
  block->single_cell = narrow_to_single(read_analog_bits(channel));
  return reinterpret_cast<const float*>(&block->single_cell);
}

const float* pceas(int32_t channel) {
  ThreadBlock* block = thread_block();
  block->single_cell = narrow_to_single(read_analog_bits(channel));
  return reinterpret_cast<const float*>(&block->single_cell);
}

}  // extern "C"
