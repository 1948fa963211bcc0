// Stdcall and cdecl forwarders: each takes its core operation's arguments
// from the stack, calls it and hands its result back unchanged.
//
// The forwarders of sad and rsad call the operation's bit-level body, which
// the core operation itself is a thin shell over: GCC would otherwise copy
// the double with an x87 load and store, which quietens a signalling NaN
// and raises in a host that unmasks exceptions. ead takes no double and
// never returns a NaN, so its forwarders call it and pass its x87 result on.
#include "core/channels.h"
#include "core/x87.h"

using namespace joydrv;

extern "C" {

int32_t stdea(int32_t channel) { return ea(channel); }
const char* stdnea(int32_t channel) { return nea(channel); }
double stdead(int32_t channel) { return ead(channel); }
const char* stdnead(int32_t channel) { return nead(channel); }
int32_t stdsa(int32_t channel, int32_t value) { return sa(channel, value); }
const char* stdnsa(int32_t channel) { return nsa(channel); }
double stdsad(int32_t channel, double value) {
  return double_result(set_analog_bits(channel, bits_of(value)));
}
const char* stdnsad(int32_t channel) { return nsad(channel); }
double stdrsad(int32_t channel) {
  return double_result(read_back_analog_bits(channel));
}
int32_t stdeb(int32_t channel) { return eb(channel); }
const char* stdneb(int32_t channel) { return neb(channel); }
int32_t stdsb(int32_t channel, int32_t value) { return sb(channel, value); }
const char* stdnsb(int32_t channel) { return nsb(channel); }
int32_t stdrsb(int32_t channel) { return rsb(channel); }
const char* stdtitre() { return titre(); }
const char* stddetail() { return detail(); }

int32_t cea(int32_t channel) { return ea(channel); }
const char* cnea(int32_t channel) { return nea(channel); }
double cead(int32_t channel) { return ead(channel); }
const char* cnead(int32_t channel) { return nead(channel); }
int32_t csa(int32_t channel, int32_t value) { return sa(channel, value); }
const char* cnsa(int32_t channel) { return nsa(channel); }
double csad(int32_t channel, double value) {
  return double_result(set_analog_bits(channel, bits_of(value)));
}
const char* cnsad(int32_t channel) { return nsad(channel); }
int32_t crsa(int32_t channel) { return rsa(channel); }
double crsad(int32_t channel) {
  return double_result(read_back_analog_bits(channel));
}
int32_t ceb(int32_t channel) { return eb(channel); }
const char* cneb(int32_t channel) { return neb(channel); }
int32_t csb(int32_t channel, int32_t value) { return sb(channel, value); }
const char* cnsb(int32_t channel) { return nsb(channel); }
int32_t crsb(int32_t channel) { return rsb(channel); }
const char* ctitre() { return titre(); }
const char* cdetail() { return detail(); }

}  // extern "C"
