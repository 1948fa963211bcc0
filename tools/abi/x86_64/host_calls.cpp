// The host calls of the Wine tests on x86-64 (tests/shared/support/
// host_calls.h): the Win64 probe, results in RAX and XMM0.
#include <cstdio>
#include <cstring>

#include "host_calls.h"

namespace t {

namespace {

std::string bytes_of(uint64_t bits) { return std::string(reinterpret_cast<const char*>(&bits), 8); }

// A string shorter than eight bytes fills the low bytes and leaves the others zero; a longer one
// is cut to eight.
uint64_t bits_of_bytes(const std::string& real) {
  uint64_t bits = 0;
  std::memcpy(&bits, real.data(), real.size() < 8 ? real.size() : 8);
  return bits;
}

using host::real_bits;

}  // namespace

HostResult host_call(const joydrv::ExportInfo& e, const probe::ArgValues& a, const FpState& s,
                     const char* file, int line) {
  const void* f = dll::symbol(e.name);
  if (f == nullptr) {
    ADD_FAILURE_AT(file, line) << e.name << " is not exported";
    return HostResult{};
  }
  return host::call(host::make_call(e, f, a, s));
}

HostResult host_call(const char* name, const probe::ArgValues& a, const FpState& s,
                     const char* file, int line) {
  const joydrv::ExportInfo* e = joydrv::find_export(name);
  if (e == nullptr) {
    ADD_FAILURE_AT(file, line) << name << " is not in the export table";
    return HostResult{};
  }
  return host_call(*e, a, s, file, line);
}

// With no table row to lay out arguments from, the argument registers are all zero; only the
// function and the state are set.
HostResult host_call_function(const void* function, const FpState& s) {
  Probe64Call c = {};
  c.function = function;
  c.mxcsr = s.mxcsr;
  c.x87_cw = s.x87_cw;
  HostResult r = {};
  probe_call64(&c, &r);
  return r;
}

std::string real_result(const joydrv::ExportInfo& e, const HostResult& r) {
  return bytes_of(real_bits(e, r));
}
std::string real_of_double(uint64_t bits) { return bytes_of(bits); }
// Widens the single because real_bits does the same to a single result, so both sides compare as
// doubles: 0x3F800000 becomes 0x3FF0000000000000.
std::string real_of_single(uint32_t bits) {
  return bytes_of(joydrv::double_bits_from_single(bits));
}

// Shows the bits beside the decimal value, since NaNs with different payloads can look alike in
// decimal.
std::string real_text(const std::string& real) {
  const uint64_t bits = bits_of_bytes(real);
  char text[80];
  std::snprintf(text, sizeof text, "real %016llx (%.17g)", static_cast<unsigned long long>(bits),
                dbl(bits));
  return text;
}

std::string seen_real(const joydrv::ExportInfo& e, const HostResult& r) {
  // Win64 returns reals in XMM0, so anything on the x87 stack is a leftover and is reported in
  // place of the value.
  if (x87_depth(r) != 0) return "x87 depth " + std::to_string(x87_depth(r));
  return real_text(real_result(e, r));
}

double real_double(const joydrv::ExportInfo& e, const HostResult& r) {
  return dbl(real_bits(e, r));
}

std::string seen(const joydrv::ExportInfo& e, const HostResult& r) {
  char line[160];
  const void* address = reinterpret_cast<const void*>(r.rax);
  switch (e.result) {
    case joydrv::Result::Int:
      // Only the low half of RAX counts for a 32-bit integer; the callee may leave anything in the
      // upper half. The signed cast turns 0xFFFFFFFF into -1.
      std::snprintf(line, sizeof line, "int %ld", static_cast<long>(static_cast<int32_t>(r.rax)));
      return line;
    case joydrv::Result::Dbl:
    case joydrv::Result::Sgl:
      return seen_real(e, r);
    case joydrv::Result::Name:
      if (address == nullptr) return "null name";
      std::snprintf(line, sizeof line, "name %p \"%.100s\"", address,
                    static_cast<const char*>(address));
      return line;
    case joydrv::Result::DblCell:
      if (address == nullptr) return "null cell";
      std::snprintf(line, sizeof line, "double cell %016llx",
                    static_cast<unsigned long long>(bits_at(address)));
      return line;
    case joydrv::Result::SglCell:
      if (address == nullptr) return "null cell";
      std::snprintf(line, sizeof line, "single cell %08x", single_bits_at(address));
      return line;
    case joydrv::Result::NumText:
      if (address == nullptr) return "null text";
      std::snprintf(line, sizeof line, "text \"%.40s\"", static_cast<const char*>(address));
      return line;
  }
  return "unknown result kind";
}

// Rebuilds, from a call made through a typed function pointer, the result the probe would have
// recorded, so that seen and real_result describe both alike. Only the result register is filled
// in. The zero x87 status word reads as depth 0, but the callee-saved registers are zero too, so
// convention_verdict would report them as changed.
HostResult as_probed(const joydrv::ExportInfo& e, const TypedResult& typed) {
  HostResult r = {};
  if (e.result == joydrv::Result::Int) {
    r.rax = static_cast<uint32_t>(typed.integer);
  } else if (e.result == joydrv::Result::Sgl) {
    // The typed call widened the single to a double; the probe sees the
    // single, which narrows back exactly.
    const uint64_t b = typed.real_bits;
    float f = static_cast<float>(dbl(b));
    // The single's own bits must sit in the low half, because real_bits widens that half for a
    // single result. Storing the double's bits would fail: 1.0 is 0x3FF0000000000000, whose low
    // half is zero, and it would read back as 0.
    r.xmm0 = bits(f);
  } else if (joydrv::returns_real(e)) {
    // Singles were handled above, so the bits here are already those of a double and go in
    // unchanged.
    r.xmm0 = typed.real_bits;
  } else {
    r.rax = reinterpret_cast<uintptr_t>(typed.address);
  }
  return r;
}

}  // namespace t
