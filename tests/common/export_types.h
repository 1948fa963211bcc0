// The C function-pointer type of every export, derived from its row of the
// export table: its family gives the calling convention, the parameters of
// its layout give the argument types and its result kind the return type.
// The export table test compares these types with joydrv32.h at compile
// time; the tests look exports up through them (JOY_FN_TYPE(ea)) instead of
// writing signatures by hand.
#pragma once

#include <cstdint>
#include <utility>

#include "exports/export_info.h"
#include "joydrv32.h"

namespace t {

using joydrv::Args;
using joydrv::Family;
using joydrv::Param;
using joydrv::Result;

// The C type of a parameter.
template <Param P> struct ParamType;
template <> struct ParamType<Param::Channel> { using type = int32_t; };
template <> struct ParamType<Param::Value> { using type = int32_t; };
template <> struct ParamType<Param::ChannelDouble> { using type = double; };
template <> struct ParamType<Param::ValueDouble> { using type = double; };
template <> struct ParamType<Param::ValueSingle> { using type = float; };
template <> struct ParamType<Param::ValuePointer> { using type = const double*; };
template <> struct ParamType<Param::ChannelText> { using type = const char*; };
template <> struct ParamType<Param::ValueText> { using type = const char*; };

// The C type of a result.
template <Result R> struct ResultType;
template <> struct ResultType<Result::Int> { using type = int32_t; };
template <> struct ResultType<Result::Dbl> { using type = double; };
template <> struct ResultType<Result::Sgl> { using type = float; };
template <> struct ResultType<Result::Name> { using type = const char*; };
template <> struct ResultType<Result::NumText> { using type = const char*; };
template <> struct ResultType<Result::DblCell> { using type = const double*; };
template <> struct ResultType<Result::SglCell> { using type = const float*; };

// Returns the layout parameter a C declaration of the row takes at position
// i. It is the layout's order, except that the register family's host
// pushes its stack parameters left to right while GCC pushes right to left,
// so joydrv32.h declares those reversed (sadouble(value, channel)).
constexpr Param c_param(Family family, Args args, int i) {
  const joydrv::Layout layout = joydrv::layout_of(args);
  if (family != Family::Register) return layout.params[i];
  int position = 0;
  for (int k = 0; k < layout.count; ++k)
    if (joydrv::x86_in_register(family, args, k) && position++ == i) return layout.params[k];
  for (int k = layout.count - 1; k >= 0; --k)
    if (!joydrv::x86_in_register(family, args, k) && position++ == i) return layout.params[k];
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
  using type = typename Convention<F, typename ResultType<R>::type,
                                   typename ParamType<c_param(F, A, I)>::type...>::type;
};

// The function-pointer type of a row with this family, layout and result.
template <Family F, Args A, Result R>
using row_fn_t =
    typename RowFnOf<F, A, R, std::make_integer_sequence<int, joydrv::layout_of(A).count>>::type;

// Returns the index of the export of that name in the table, or -1.
constexpr int row_index(const char* name) {
  const joydrv::ExportInfo* e = joydrv::find_export(name);
  return e == nullptr ? -1 : static_cast<int>(e - joydrv::kExports);
}

template <int Row> struct ExportFn {
  static_assert(Row >= 0, "no export of that name in the export table");
  using type = row_fn_t<joydrv::kExports[Row].family, joydrv::kExports[Row].args,
                        joydrv::kExports[Row].result>;
};

// The function-pointer type of the row at that index.
template <int Row> using export_fn_t = typename ExportFn<Row>::type;

}  // namespace t

// The typed function pointer of the export of that name, from its row.
#define JOY_FN_TYPE(name) ::t::export_fn_t<::t::row_index(#name)>
