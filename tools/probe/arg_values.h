// The logical arguments of a call of an export, the same for every ABI; the
// call layout of each ABI (make_call in tools/abi/<abi>/calls.h) places them
// in registers and stack words.
#pragma once

#include <cstdint>

#include "exports/export_info.h"

namespace probe {

using joydrv::Args;
using joydrv::ExportInfo;
using joydrv::Family;
using joydrv::Form;
using joydrv::Param;
using joydrv::ParamType;
using joydrv::Result;
using joydrv::kExportCount;
using joydrv::kExports;
using joydrv::kGapNames;
using joydrv::returns_real;

// The logical arguments of a call; each layout uses the ones it needs.
// Doubles and singles are held as bits, so that every pattern, signalling
// NaNs included, reaches the callee unchanged.
struct ArgValues {
  int32_t channel = 0;
  int32_t value = 0;
  uint64_t channel_bits = 0;  // the channel as a double
  uint64_t value_bits = 0;    // the value as a double
  uint32_t single_bits = 0;   // the value as a single
  const void* pointer = nullptr;
  const char* text = nullptr;
  const char* value_text = nullptr;
};

// Returns the bits of a double or a single, for the fields above.
inline uint64_t double_bits(double d) {
  uint64_t b;
  __builtin_memcpy(&b, &d, 8);
  return b;
}
inline uint32_t single_bits(float f) {
  uint32_t b;
  __builtin_memcpy(&b, &f, 4);
  return b;
}

}  // namespace probe
