// The export table as data for callers, and the arrangement of one call's
// arguments in registers and stack words for each family and layout.
#pragma once

#include <cstdint>
#include <cstring>

#include "exports/export_table.h"
#include "probe.h"

namespace probe {

enum class Form { Core, Ident, Forward, AllDouble, Single, Pointer, Text };
enum class Family { Register, Stdcall, Cdecl };
enum class Args { None, Int, IntInt, IntDbl, Dbl, DblDbl, IntPtr, IntSgl, Txt, TxtTxt };
enum class Result { Int, Dbl, Sgl, Name, DblCell, SglCell, NumText };

struct ExportInfo {
  const char* name;
  Form form;
  Family family;
  Args args;
  int bytes_removed;
  Result result;
  const char* core_op;
};

#define JOY_EXPORT_INFO(name, form, family, args, removed, result, op) \
  {#name, Form::form, Family::family, Args::args, removed, Result::result, #op},
inline constexpr ExportInfo kExports[] = {JOY_EXPORTS(JOY_EXPORT_INFO)};
#undef JOY_EXPORT_INFO
inline constexpr int kExportCount = sizeof kExports / sizeof kExports[0];

#define JOY_GAP_STRING(name) #name,
inline constexpr const char* kGapNames[] = {JOY_GAP_NAMES(JOY_GAP_STRING)};
#undef JOY_GAP_STRING

// The logical arguments of a call; each layout uses the ones it needs.
struct ArgValues {
  int32_t channel = 0;
  int32_t value = 0;
  double channel_double = 0;
  double value_double = 0;
  float value_single = 0;
  const void* pointer = nullptr;
  const char* text = nullptr;
  const char* value_text = nullptr;
};

inline uint32_t low_word(double d) {
  uint64_t b;
  std::memcpy(&b, &d, 8);
  return static_cast<uint32_t>(b);
}
inline uint32_t high_word(double d) {
  uint64_t b;
  std::memcpy(&b, &d, 8);
  return static_cast<uint32_t>(b >> 32);
}
inline uint32_t word_of(const void* p) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}

// Lays out a call of the export as a host of its family would make it.
inline ProbeCall make_call(const ExportInfo& e, const void* function,
                           const ArgValues& a, uint16_t control_word = 0x37F) {
  ProbeCall c = {};
  c.function = function;
  c.control_word = control_word;
  uint32_t* s = c.stack;
  uint32_t n = 0;
  const bool reg = e.family == Family::Register;
  const uint32_t ch = static_cast<uint32_t>(a.channel);
  switch (e.args) {
    case Args::None:
      break;
    case Args::Int:
      if (reg) c.eax = ch; else s[n++] = ch;
      break;
    case Args::IntInt:
      if (reg) { c.eax = ch; c.edx = static_cast<uint32_t>(a.value); }
      else { s[n++] = ch; s[n++] = static_cast<uint32_t>(a.value); }
      break;
    case Args::IntDbl:
      if (reg) c.eax = ch; else s[n++] = ch;
      s[n++] = low_word(a.value_double);
      s[n++] = high_word(a.value_double);
      break;
    case Args::Dbl:
      s[n++] = low_word(a.channel_double);
      s[n++] = high_word(a.channel_double);
      break;
    case Args::DblDbl:
      // The register family pushes left to right: the value ends up next to
      // the return address. The others push right to left.
      if (reg) {
        s[n++] = low_word(a.value_double);
        s[n++] = high_word(a.value_double);
        s[n++] = low_word(a.channel_double);
        s[n++] = high_word(a.channel_double);
      } else {
        s[n++] = low_word(a.channel_double);
        s[n++] = high_word(a.channel_double);
        s[n++] = low_word(a.value_double);
        s[n++] = high_word(a.value_double);
      }
      break;
    case Args::IntPtr:
      if (reg) { c.eax = ch; c.edx = word_of(a.pointer); }
      else { s[n++] = ch; s[n++] = word_of(a.pointer); }
      break;
    case Args::IntSgl: {
      uint32_t bits;
      std::memcpy(&bits, &a.value_single, 4);
      if (reg) c.eax = ch; else s[n++] = ch;
      s[n++] = bits;
      break;
    }
    case Args::Txt:
      s[n++] = word_of(a.text);
      break;
    case Args::TxtTxt:
      s[n++] = word_of(a.text);
      s[n++] = word_of(a.value_text);
      break;
  }
  c.stack_words = n;
  return c;
}

// Tells whether the export's result comes back on the x87 stack.
inline bool returns_real(const ExportInfo& e) {
  return e.result == Result::Dbl || e.result == Result::Sgl;
}

// The argument bytes a host of this layout pushes.
inline int pushed_bytes(const ExportInfo& e) {
  ProbeCall c = make_call(e, nullptr, ArgValues{});
  return static_cast<int>(c.stack_words * 4);
}

}  // namespace probe
