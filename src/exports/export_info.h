// The export table as typed data, and what follows from its columns: the
// parameters of each argument layout, the argument bytes a host passes and
// the bytes a function removes. Callers of every kind draw on this: the
// tests, the checker, the benchmarks and the generator of the export
// reference and of the import library's names.
#pragma once

#include <cstdint>

#include "core/core_ops.h"
#include "exports/export_table.h"

namespace joydrv {

enum class Form : uint8_t { Core, Ident, Forward, AllDouble, Single, Pointer, Text };
enum class Family : uint8_t { Register, Stdcall, Cdecl };
enum class Args : uint8_t { None, Int, IntInt, IntDbl, Dbl, DblDbl, IntPtr, IntSgl, Txt, TxtTxt };
enum class Result : uint8_t { Int, Dbl, Sgl, Name, DblCell, SglCell, NumText };

// One parameter of a layout: what it carries and as what type.
enum class Param : uint8_t {
  Channel,        // int32_t channel
  Value,          // int32_t value
  ChannelDouble,  // double channel
  ValueDouble,    // double value
  ValueSingle,    // float value
  ValuePointer,   // const double* value
  ChannelText,    // const char* channel
  ValueText,      // const char* value
};
enum class ParamType : uint8_t { Int32, Double, Single, Address };

// Returns the C type a parameter travels as.
constexpr ParamType type_of(Param p) {
  switch (p) {
    case Param::Channel:
    case Param::Value: return ParamType::Int32;
    case Param::ChannelDouble:
    case Param::ValueDouble: return ParamType::Double;
    case Param::ValueSingle: return ParamType::Single;
    case Param::ValuePointer:
    case Param::ChannelText:
    case Param::ValueText: break;
  }
  return ParamType::Address;
}

// The parameters of an argument layout, in declaration order.
struct Layout {
  int count;
  Param params[2];
};

// Returns the parameters of an argument layout.
constexpr Layout layout_of(Args args) {
  switch (args) {
    case Args::None: return {0, {}};
    case Args::Int: return {1, {Param::Channel}};
    case Args::IntInt: return {2, {Param::Channel, Param::Value}};
    case Args::IntDbl: return {2, {Param::Channel, Param::ValueDouble}};
    case Args::Dbl: return {1, {Param::ChannelDouble}};
    case Args::DblDbl: return {2, {Param::ChannelDouble, Param::ValueDouble}};
    case Args::IntPtr: return {2, {Param::Channel, Param::ValuePointer}};
    case Args::IntSgl: return {2, {Param::Channel, Param::ValueSingle}};
    case Args::Txt: return {1, {Param::ChannelText}};
    case Args::TxtTxt: return {2, {Param::ChannelText, Param::ValueText}};
  }
  return {0, {}};
}

// Returns the bytes a parameter takes on the 32-bit x86 stack.
constexpr int x86_bytes(Param p) { return type_of(p) == ParamType::Double ? 8 : 4; }

// Tells whether a parameter travels in a register in the 32-bit register
// family: the first three integer or address parameters (EAX, EDX, ECX).
constexpr bool x86_in_register(Family family, Args args, int index) {
  if (family != Family::Register) return false;
  const Layout layout = layout_of(args);
  int integers = 0;
  for (int i = 0; i <= index; ++i) {
    const ParamType t = type_of(layout.params[i]);
    if (t == ParamType::Int32 || t == ParamType::Address) {
      if (i == index) return integers < 3;
      ++integers;
    }
  }
  return false;
}

// Returns the bytes of all arguments on 32-bit x86, registers included: the
// number GCC appends to a stdcall or register-family name (name@N).
constexpr int x86_argument_bytes(Args args) {
  const Layout layout = layout_of(args);
  int bytes = 0;
  for (int i = 0; i < layout.count; ++i) bytes += x86_bytes(layout.params[i]);
  return bytes;
}

// Returns the argument bytes a host of the family pushes on 32-bit x86.
constexpr int x86_pushed_bytes(Family family, Args args) {
  const Layout layout = layout_of(args);
  int bytes = 0;
  for (int i = 0; i < layout.count; ++i)
    if (!x86_in_register(family, args, i)) bytes += x86_bytes(layout.params[i]);
  return bytes;
}

// Returns the argument bytes the function itself removes on 32-bit x86.
constexpr int x86_bytes_removed(Family family, Args args) {
  return family == Family::Cdecl ? 0 : x86_pushed_bytes(family, args);
}

struct ExportInfo {
  const char* name;
  Form form;
  Family family;
  Args args;
  int bytes_removed;  // as the table states it, on 32-bit x86
  Result result;
  CoreOp core_op;
};

inline constexpr ExportInfo kExports[] = {
#define JOY_EXPORT_INFO(name, form, family, args, removed, result, op) \
  {#name, Form::form, Family::family, Args::args, removed, Result::result, CoreOp::op},
    JOY_EXPORTS(JOY_EXPORT_INFO)
#undef JOY_EXPORT_INFO
};
inline constexpr int kExportCount = sizeof kExports / sizeof kExports[0];

// The bytes each row says its function removes follow from its family and
// its layout.
#define JOY_CHECK_REMOVED(name, form, family, args, removed, result, op) \
  static_assert(x86_bytes_removed(Family::family, Args::args) == removed, \
                #name ": bytes removed differ from its family and layout");
JOY_EXPORTS(JOY_CHECK_REMOVED)
#undef JOY_CHECK_REMOVED

inline constexpr const char* kGapNames[] = {
#define JOY_GAP_STRING(name) #name,
    JOY_GAP_NAMES(JOY_GAP_STRING)
#undef JOY_GAP_STRING
};

// Tells whether the export's result is a real number (double or single).
constexpr bool returns_real(const ExportInfo& e) {
  return e.result == Result::Dbl || e.result == Result::Sgl;
}

// Tells whether the export's result is an address (a text or a cell).
constexpr bool returns_address(const ExportInfo& e) {
  return e.result != Result::Int && !returns_real(e);
}

// Returns the row of an export by name, or null.
constexpr const ExportInfo* find_export(const char* name) {
  for (const ExportInfo& e : kExports) {
    int i = 0;
    while (e.name[i] != '\0' && e.name[i] == name[i]) ++i;
    if (e.name[i] == name[i]) return &e;
  }
  return nullptr;
}

// Returns the export that is the core operation itself (its bare name).
constexpr const ExportInfo& core_export(CoreOp op) {
  return *find_export(core_op(op).name);
}

}  // namespace joydrv
