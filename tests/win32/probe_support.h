// Calls an export through the assembly probe, by its row in the export table.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "abi/x86.h"
#include "dll_fixture.h"
#include "export_calls.h"

namespace t {

// x87 control words: all exceptions masked, rounding to nearest, with the
// precision control at 24, 53 and 64 bits.
constexpr uint16_t kCw24 = 0x007F;
constexpr uint16_t kCw53 = 0x027F;
constexpr uint16_t kCw64 = 0x037F;

using joydrv::find_export;

// Calls an export as its family's host would; fails if it is not exported.
inline ProbeResult probe_export(const char* name, const probe::ArgValues& args,
                                uint16_t control_word = kCw64) {
  ProbeResult r = {};
  const probe::ExportInfo* e = find_export(name);
  const void* f = dll::symbol(name);
  if (e == nullptr || f == nullptr) {
    ADD_FAILURE() << name << " is not in the table or not exported";
    return r;
  }
  const ProbeCall c = probe::make_call(*e, f, args, control_word);
  probe_call(&c, &r);
  return r;
}

// The 80-bit bits the x87 stack holds for the double with these bits.
inline std::string ext_of_double(uint64_t bits) {
  const joydrv::abi::Ext80Bits w = joydrv::abi::widen_double(bits);
  return std::string(reinterpret_cast<const char*>(&w), 10);
}
inline std::string ext_of_single(uint32_t bits) {
  const joydrv::abi::Ext80Bits w = joydrv::abi::widen_single(bits);
  return std::string(reinterpret_cast<const char*>(&w), 10);
}
inline std::string st0(const ProbeResult& r) {
  return std::string(reinterpret_cast<const char*>(r.st0), 10);
}

// Returns the top of the x87 stack as a double; the value came from a
// double, so the narrowing is exact.
inline double st0_double(const ProbeResult& r) {
  long double x;
  std::memcpy(&x, r.st0, 10);
  return static_cast<double>(x);
}

}  // namespace t
