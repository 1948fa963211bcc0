/*
 * Turns an export table row and argument values into one 32-bit probe call, and what the call left
 * behind into text that tests can compare. A lookup by name leads to the lookup by row, which
 * resolves the address and passes both on to the call itself. A failed lookup records a test
 * failure at the caller's line and returns an all-zero result, so the caller keeps running. Real
 * values travel as ten-byte strings in memory order, so comparing two of them compares every bit.
 */
#include "probe_calls.h"

#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "abi/x86.h"

namespace t {

using joydrv::CoreOp;
using joydrv::OutputUse;
using joydrv::Result;

ProbeResult probe_row(const ExportInfo& e, const void* function, const probe::ArgValues& a,
                      uint16_t control_word) {
  const ProbeCall c = probe::make_call(e, function, a, control_word);
  ProbeResult r = {};
  probe_call(&c, &r);
  return r;
}

ProbeResult probe_export(const ExportInfo& e, const probe::ArgValues& a, uint16_t control_word,
                         const char* file, int line) {
  const void* f = dll::symbol(e.name);
  if (f == nullptr) {
    ADD_FAILURE_AT(file, line) << e.name << " is not exported";
    return ProbeResult{};
  }
  return probe_row(e, f, a, control_word);
}

ProbeResult probe_export(const char* name, const probe::ArgValues& a, uint16_t control_word,
                         const char* file, int line) {
  const ExportInfo* e = joydrv::find_export(name);
  if (e == nullptr) {
    ADD_FAILURE_AT(file, line) << name << " is not in the export table";
    return ProbeResult{};
  }
  return probe_export(*e, a, control_word, file, line);
}

std::string ext_of_double(uint64_t bits) {
  const joydrv::abi::Ext80Bits w = joydrv::abi::widen_double(bits);
  return std::string(reinterpret_cast<const char*>(&w), 10);
}

std::string ext_of_single(uint32_t bits) {
  const joydrv::abi::Ext80Bits w = joydrv::abi::widen_single(bits);
  return std::string(reinterpret_cast<const char*>(&w), 10);
}

// The explicit length keeps zero bytes: 1.0 is stored as 00 00 00 00 00 00 00 80 FF 3F, which a C
// string would end at once.
std::string st0(const ProbeResult& r) { return std::string(reinterpret_cast<const char*>(r.st0), 10); }

double st0_double(const ProbeResult& r) { return dbl(st0_double_bits(r)); }

std::string hex_bytes(const void* p, size_t n) {
  static const char kDigits[] = "0123456789abcdef";
  std::string s;
  const auto* b = static_cast<const unsigned char*>(p);
  // Counts down from the last byte because x86 stores the lowest byte first: 00 00 80 3F, the
  // single 1.0, gives 3f800000. With n at 0 the loop does not run and the text is empty.
  for (size_t i = n; i-- > 0;) {
    s += kDigits[b[i] >> 4];
    s += kDigits[b[i] & 15];
  }
  return s;
}

std::string result_of(const ExportInfo& e, const ProbeResult& r, Addresses addresses) {
  char line[160];
  const void* address = reinterpret_cast<const void*>(r.eax);
  switch (e.result) {
    case Result::Int:
      // The cast to int32_t restores the sign, so 0xFFFFFFFF in EAX reads as -1.
      std::snprintf(line, sizeof line, "int %ld", static_cast<long>(static_cast<int32_t>(r.eax)));
      return line;
    case Result::Dbl:
    case Result::Sgl:
      // The top value is described only when it is the sole one; depth 0 or 2 is reported instead,
      // so it cannot match a correct real result.
      if (r.x87_depth != 1) return "x87 depth " + std::to_string(r.x87_depth);
      return "real " + hex_bytes(r.st0, 10);
    case Result::Name:
      if (address == nullptr) return "null name";
      if (addresses == Addresses::Hidden)
        std::snprintf(line, sizeof line, "name \"%.100s\"", static_cast<const char*>(address));
      else
        std::snprintf(line, sizeof line, "name %p \"%.100s\"", address,
                      static_cast<const char*>(address));
      return line;
    case Result::DblCell:
      if (address == nullptr) return "null cell";
      return "double cell " + hex_bytes(address, 8);
    case Result::SglCell:
      if (address == nullptr) return "null cell";
      return "single cell " + hex_bytes(address, 4);
    case Result::NumText:
      if (address == nullptr) return "null text";
      std::snprintf(line, sizeof line, "text \"%.40s\"", static_cast<const char*>(address));
      return line;
  }
  return "unknown result kind";
}

}  // namespace t
