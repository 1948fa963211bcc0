// The host calls of the Wine tests on 32-bit x86 (tests/shared/support/
// host_calls.h): the x87 probe, results on the x87 stack.
#include <cstdio>
#include <cstring>

#include "host_calls.h"
#include "probe_calls.h"

namespace t {

HostResult host_call(const joydrv::ExportInfo& e, const probe::ArgValues& a, const FpState& s,
                     const char* file, int line) {
  return probe_export(e, a, s.cw, file, line);
}

HostResult host_call(const char* name, const probe::ArgValues& a, const FpState& s,
                     const char* file, int line) {
  return probe_export(name, a, s.cw, file, line);
}

HostResult host_call_function(const void* function, const FpState& s) {
  // Zeroed, the call has no stack words and zero in the argument registers, so it suits a function
  // that takes no arguments.
  ProbeCall c = {};
  c.function = function;
  c.control_word = s.cw;
  ProbeResult r = {};
  probe_call(&c, &r);
  return r;
}

std::string real_result(const joydrv::ExportInfo&, const HostResult& r) { return st0(r); }
std::string real_of_double(uint64_t bits) { return ext_of_double(bits); }
std::string real_of_single(uint32_t bits) { return ext_of_single(bits); }

// Takes the ten bytes of an x87 extended value: the significand in the first eight, sign and
// exponent in the last two. 1.0 gives "real 3fff:8000000000000000 (1)". The hex is exact, while
// the decimal is rounded to a double.
std::string real_text(const std::string& ext) {
  uint64_t significand;
  uint16_t sign_exponent;
  std::memcpy(&significand, ext.data(), 8);
  std::memcpy(&sign_exponent, ext.data() + 8, 2);
  long double x;
  // A long double is larger than ten bytes here; the rest is padding without value.
  std::memcpy(&x, ext.data(), 10);
  char text[80];
  std::snprintf(text, sizeof text, "real %04x:%016llx (%.17g)", sign_exponent,
                static_cast<unsigned long long>(significand), static_cast<double>(x));
  return text;
}

std::string seen_real(const joydrv::ExportInfo&, const HostResult& r) {
  // ST(0) is the result only when exactly one value was left, so any other depth is reported
  // instead.
  if (r.x87_depth != 1) return "x87 depth " + std::to_string(r.x87_depth);
  return real_text(st0(r));
}

double real_double(const joydrv::ExportInfo&, const HostResult& r) { return st0_double(r); }

std::string seen(const joydrv::ExportInfo& e, const HostResult& r) { return result_of(e, r); }

// Puts a typed call's result where the probe would have left it, so that the same readers serve
// both. Fields not set stay zero, as does the x87 depth unless the result is real.
HostResult as_probed(const joydrv::ExportInfo& e, const TypedResult& typed) {
  ProbeResult r = {};
  if (e.result == joydrv::Result::Int) {
    r.eax = static_cast<uint32_t>(typed.integer);
  } else if (joydrv::returns_real(e)) {
    r.x87_depth = 1;
    // The real must arrive as a double's bits, whichever real type the export returns.
    std::memcpy(r.st0, ext_of_double(typed.real_bits).data(), 10);
  } else {
    r.eax = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(typed.address));
  }
  return r;
}

}  // namespace t
