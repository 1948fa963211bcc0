// The arrangement of one call's arguments in registers, as a Win64 host
// makes it, derived from the parameters of its layout in the export table:
// one convention for every family, the parameters by position in RCX, RDX,
// R8, R9 or, for doubles and singles, in XMM0 to XMM3.
#pragma once

#include <cstdint>

#include "arg_values.h"
#include "probe.h"

namespace probe {

// The upper half of a register that carries a 32-bit integer: the callee
// must ignore it, so the probe fills it with noise.
constexpr uint64_t kUpperNoise = 0xDEADBEEF00000000ull;

// Returns the register contents of a parameter: a general register's for
// integers and addresses, an XMM register's low half for reals.
inline uint64_t register_of(Param p, const ArgValues& a) {
  switch (p) {
    case Param::Channel: return kUpperNoise | static_cast<uint32_t>(a.channel);
    case Param::Value: return kUpperNoise | static_cast<uint32_t>(a.value);
    case Param::ChannelDouble: return a.channel_bits;
    case Param::ValueDouble: return a.value_bits;
    case Param::ValueSingle: return 0xFFFFFFFF00000000ull | a.single_bits;
    case Param::ValuePointer: return reinterpret_cast<uintptr_t>(a.pointer);
    case Param::ChannelText: return reinterpret_cast<uintptr_t>(a.text);
    case Param::ValueText: return reinterpret_cast<uintptr_t>(a.value_text);
  }
  return 0;
}

// Lays out a call of the export as a Win64 host makes it, under the given
// MXCSR and x87 control word.
inline Probe64Call make_call64(const ExportInfo& e, const void* function, const ArgValues& a,
                               uint32_t mxcsr = 0x1F80, uint16_t x87_cw = 0x27F) {
  Probe64Call c = {};
  c.function = function;
  c.mxcsr = mxcsr;
  c.x87_cw = x87_cw;
  const joydrv::Layout layout = joydrv::layout_of(e.args);
  for (int i = 0; i < layout.count; ++i) {
    const ParamType t = joydrv::type_of(layout.params[i]);
    const bool real = t == ParamType::Double || t == ParamType::Single;
    (real ? c.xmm : c.gpr)[i] = register_of(layout.params[i], a);
  }
  return c;
}

}  // namespace probe
