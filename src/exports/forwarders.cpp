// Stdcall and cdecl forwarders: each takes its core operation's arguments
// from the stack, calls it and hands its result back unchanged. The reads'
// forms have bodies of their own, with the joystick source.
//
// The forwarders of sad and rsad call the operation's bit-level body, which
// the core operation itself is a thin shell over: GCC would otherwise copy
// the double with an x87 load and store, which quietens a signalling NaN
// and raises in a host that unmasks exceptions.
#include "abi/abi.h"
#include "core/outputs.h"

using namespace joydrv;

// Each forwarder exists in the stdcall and the cdecl family with the same
// body; the conventions come from the declarations in joydrv32.h.
#define JOY_FORWARD_BODY(op, result_type, params, body) \
  result_type std##op params { return body; }           \
  result_type c##op params { return body; }
#define JOY_FORWARD(op, result_type, params, args) \
  JOY_FORWARD_BODY(op, result_type, params, op args)

extern "C" {

// defines: stdnea, cnea
JOY_FORWARD(nea, const char*, (int32_t channel), (channel))
// defines: stdnead, cnead
JOY_FORWARD(nead, const char*, (int32_t channel), (channel))
// defines: stdsa, csa
JOY_FORWARD(sa, int32_t, (int32_t channel, int32_t value), (channel, value))
// defines: stdnsa, cnsa
JOY_FORWARD(nsa, const char*, (int32_t channel), (channel))
// defines: stdsad, csad
JOY_FORWARD_BODY(sad, double, (int32_t channel, double value),
                 abi::double_result(set_analog_bits(channel, bits_of(value))))
// defines: stdnsad, cnsad
JOY_FORWARD(nsad, const char*, (int32_t channel), (channel))
// defines: stdrsad, crsad
JOY_FORWARD_BODY(rsad, double, (int32_t channel),
                 abi::double_result(read_back_analog_bits(channel)))
// defines: stdneb, cneb
JOY_FORWARD(neb, const char*, (int32_t channel), (channel))
// defines: stdsb, csb
JOY_FORWARD(sb, int32_t, (int32_t channel, int32_t value), (channel, value))
// defines: stdnsb, cnsb
JOY_FORWARD(nsb, const char*, (int32_t channel), (channel))
// defines: stdrsb, crsb
JOY_FORWARD(rsb, int32_t, (int32_t channel), (channel))
// defines: stdtitre, ctitre
JOY_FORWARD(titre, const char*, (), ())
// defines: stddetail, cdetail
JOY_FORWARD(detail, const char*, (), ())

// The integer read-back has a cdecl forwarder only.
int32_t crsa(int32_t channel) { return rsa(channel); }

}  // extern "C"
