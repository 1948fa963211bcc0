// The arrangement of one call's arguments in registers and stack words, as
// a 32-bit x86 host of the export's family makes it, derived from the
// parameters of its layout in the export table.
#pragma once

#include <cstdint>

#include "abi/x86.h"
#include "arg_values.h"
#include "probe.h"

namespace probe {

inline uint32_t word_of(const void* p) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}

// The words a parameter takes, low word first.
struct Words {
  int count;
  uint32_t word[2];
};

inline Words words_of(Param p, const ArgValues& a) {
  switch (p) {
    case Param::Channel: return {1, {static_cast<uint32_t>(a.channel)}};
    case Param::Value: return {1, {static_cast<uint32_t>(a.value)}};
    case Param::ChannelDouble:
      return {2, {static_cast<uint32_t>(a.channel_bits),
                  static_cast<uint32_t>(a.channel_bits >> 32)}};
    case Param::ValueDouble:
      return {2, {static_cast<uint32_t>(a.value_bits),
                  static_cast<uint32_t>(a.value_bits >> 32)}};
    case Param::ValueSingle: return {1, {a.single_bits}};
    case Param::ValuePointer: return {1, {word_of(a.pointer)}};
    case Param::ChannelText: return {1, {word_of(a.text)}};
    case Param::ValueText: return {1, {word_of(a.value_text)}};
  }
  return {0, {}};
}

// Lays out a call of the export as a host of its family makes it. In the
// register family the first three integer or address parameters go to EAX,
// EDX and ECX and the others are pushed left to right (the seam's
// kRegisterPushesLeftToRight), so the last lies next to the return address;
// stdcall and cdecl hosts push every parameter right to left, so the first
// lies there. stack[0] is that word.
inline ProbeCall make_call(const ExportInfo& e, const void* function, const ArgValues& a,
                           uint16_t control_word = 0x37F) {
  ProbeCall c = {};
  c.function = function;
  c.control_word = control_word;
  const joydrv::Layout layout = joydrv::layout_of(e.args);
  uint32_t* const registers[3] = {&c.eax, &c.edx, &c.ecx};
  int in_registers = 0;
  uint32_t n = 0;
  const bool left_to_right =
      e.family == Family::Register && joydrv::abi::kRegisterPushesLeftToRight;
  for (int k = 0; k < layout.count; ++k) {
    const int i = left_to_right ? layout.count - 1 - k : k;  // nearest the return address first
    const Words w = words_of(layout.params[i], a);
    if (joydrv::x86_in_register(e.family, e.args, i)) continue;
    for (int j = 0; j < w.count; ++j) c.stack[n++] = w.word[j];
  }
  for (int i = 0; i < layout.count; ++i)
    if (joydrv::x86_in_register(e.family, e.args, i))
      *registers[in_registers++] = words_of(layout.params[i], a).word[0];
  c.stack_words = n;
  return c;
}

// The argument bytes a host of this layout pushes.
inline int pushed_bytes(const ExportInfo& e) {
  return joydrv::x86_pushed_bytes(e.family, e.args);
}

}  // namespace probe
