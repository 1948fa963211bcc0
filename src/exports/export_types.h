// The C function-pointer type of every export, derived from its row of the
// export table: its family gives the calling convention, the parameters of
// its layout give the argument types and its result kind the return type.
// A program that looks exports up by name takes their pointer types from
// here (JOY_FN_TYPE(ea)) instead of declaring them a second time; the
// assertions at the end prove that these types are joydrv32.h's
// declarations.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "abi/abi.h"
#include "exports/export_info.h"
#include "joydrv32.h"

namespace joydrv {

// The C type of a parameter.
template <Param P> struct ParamCType;
template <> struct ParamCType<Param::Channel> { using type = int32_t; };
template <> struct ParamCType<Param::Value> { using type = int32_t; };
template <> struct ParamCType<Param::ChannelDouble> { using type = double; };
template <> struct ParamCType<Param::ValueDouble> { using type = double; };
template <> struct ParamCType<Param::ValueSingle> { using type = float; };
template <> struct ParamCType<Param::ValuePointer> { using type = const double*; };
template <> struct ParamCType<Param::ChannelText> { using type = const char*; };
template <> struct ParamCType<Param::ValueText> { using type = const char*; };

// The C type of a result.
template <Result R> struct ResultCType;
template <> struct ResultCType<Result::Int> { using type = int32_t; };
template <> struct ResultCType<Result::Dbl> { using type = double; };
template <> struct ResultCType<Result::Sgl> { using type = float; };
template <> struct ResultCType<Result::Name> { using type = const char*; };
template <> struct ResultCType<Result::NumText> { using type = const char*; };
template <> struct ResultCType<Result::DblCell> { using type = const double*; };
template <> struct ResultCType<Result::SglCell> { using type = const float*; };

// Tells whether joydrv32.h declares the register family's stack parameters
// in reverse: where its host pushes them left to right (the ABI seam says
// where) while GCC pushes right to left (sadouble(value, channel));
// elsewhere arguments are positional and declared in their own order. The
// header spells the order itself, for hosts; tests/shared/header_host.c
// calls sadouble and sbdouble through it in the order the seam states.
constexpr bool kRegisterStackParamsReversed = abi::kRegisterPushesLeftToRight;

// Returns the layout parameter a C declaration of the row takes at position
// i: the layout's order, but for the reversal above.
constexpr Param c_param(Family family, Args args, int i) {
  const Layout layout = layout_of(args);
  if (family != Family::Register || !kRegisterStackParamsReversed) return layout.params[i];
  int position = 0;
  for (int k = 0; k < layout.count; ++k)
    if (x86_in_register(family, args, k) && position++ == i) return layout.params[k];
  for (int k = layout.count - 1; k >= 0; --k)
    if (!x86_in_register(family, args, k) && position++ == i) return layout.params[k];
  return layout.params[i];
}

// The function pointer of one convention.
template <Family F, class R, class... A> struct Convention;
template <class R, class... A> struct Convention<Family::Register, R, A...> {
  using type = R(JOYDRV_REGISTER*)(A...);
};
template <class R, class... A> struct Convention<Family::Stdcall, R, A...> {
  using type = R(JOYDRV_STDCALL*)(A...);
};
template <class R, class... A> struct Convention<Family::Cdecl, R, A...> {
  using type = R(JOYDRV_CDECL*)(A...);
};

template <Family F, Args A, Result R, class Positions> struct RowFnOf;
template <Family F, Args A, Result R, int... I>
struct RowFnOf<F, A, R, std::integer_sequence<int, I...>> {
  using type = typename Convention<F, typename ResultCType<R>::type,
                                   typename ParamCType<c_param(F, A, I)>::type...>::type;
};

// The function-pointer type of a row with this family, layout and result.
template <Family F, Args A, Result R>
using row_fn_t =
    typename RowFnOf<F, A, R, std::make_integer_sequence<int, layout_of(A).count>>::type;

// Returns the index of the export of that name in the table, or -1.
constexpr int row_index(const char* name) {
  const ExportInfo* e = find_export(name);
  return e == nullptr ? -1 : static_cast<int>(e - kExports);
}

template <int Row> struct ExportFn {
  static_assert(Row >= 0, "no export of that name in the export table");
  using type = row_fn_t<kExports[Row].family, kExports[Row].args, kExports[Row].result>;
};

// The function-pointer type of the row at that index.
template <int Row> using export_fn_t = typename ExportFn<Row>::type;

#define JOY_CHECK_DECLARATION(name, form, family, args, removed, result, op)               \
  static_assert(std::is_same_v<decltype(&::name),                                         \
                               row_fn_t<Family::family, Args::args, Result::result>>,     \
                "joydrv32.h declares " #name " otherwise than the export table");
JOY_EXPORTS(JOY_CHECK_DECLARATION)
#undef JOY_CHECK_DECLARATION

}  // namespace joydrv

// The typed function pointer of the export of that name, from its row.
#define JOY_FN_TYPE(name) ::joydrv::export_fn_t<::joydrv::row_index(#name)>
