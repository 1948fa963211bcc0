// The C type of every export, derived from its row of the export table: the
// result and the parameters of its layout, with the calling convention of
// its family as include/joydrv32.h spells it. A program that looks exports
// up by name takes their pointer types from here instead of declaring them
// a second time; the assertions below prove that these types are the
// header's declarations.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "exports/export_info.h"
#include "joydrv32.h"

namespace joydrv {

// The C type a parameter travels as.
template <Param P> struct ParamCType;
template <> struct ParamCType<Param::Channel> { using type = int32_t; };
template <> struct ParamCType<Param::Value> { using type = int32_t; };
template <> struct ParamCType<Param::ChannelDouble> { using type = double; };
template <> struct ParamCType<Param::ValueDouble> { using type = double; };
template <> struct ParamCType<Param::ValueSingle> { using type = float; };
template <> struct ParamCType<Param::ValuePointer> { using type = const double*; };
template <> struct ParamCType<Param::ChannelText> { using type = const char*; };
template <> struct ParamCType<Param::ValueText> { using type = const char*; };

// The C type a result comes back as.
template <Result R> struct ResultCType;
template <> struct ResultCType<Result::Int> { using type = int32_t; };
template <> struct ResultCType<Result::Dbl> { using type = double; };
template <> struct ResultCType<Result::Sgl> { using type = float; };
template <> struct ResultCType<Result::Name> { using type = const char*; };
template <> struct ResultCType<Result::DblCell> { using type = const double*; };
template <> struct ResultCType<Result::SglCell> { using type = const float*; };
template <> struct ResultCType<Result::NumText> { using type = const char*; };

// The pointer to a function of a family: GCC keeps the convention in the
// function's type, so a call through it is made as a host of that family
// makes it.
template <Family F, class R, class... P> struct FamilyPointer;
template <class R, class... P> struct FamilyPointer<Family::Register, R, P...> {
  using type = R(JOYDRV_REGISTER*)(P...);
};
template <class R, class... P> struct FamilyPointer<Family::Stdcall, R, P...> {
  using type = R(JOYDRV_STDCALL*)(P...);
};
template <class R, class... P> struct FamilyPointer<Family::Cdecl, R, P...> {
  using type = R(JOYDRV_CDECL*)(P...);
};

// Names the pointer type of a family, layout and result (declared only:
// its return type is the answer).
template <Family F, Args A, Result R, size_t... I>
auto pointer_type_of(std::index_sequence<I...>) ->
    typename FamilyPointer<F, typename ResultCType<R>::type,
                           typename ParamCType<layout_of(A).params[I]>::type...>::type;

// The pointer type of a function of this family, layout and result. The two
// register-family functions with two stack doubles are declared with their
// parameters reversed; both are doubles, so the type is the same.
template <Family F, Args A, Result R>
using ExportPointerOf =
    decltype(pointer_type_of<F, A, R>(std::make_index_sequence<layout_of(A).count>{}));

// Returns the index in kExports of the export of that name, or -1.
constexpr int export_index(const char* name) {
  const ExportInfo* e = find_export(name);
  return e != nullptr ? static_cast<int>(e - kExports) : -1;
}

// The pointer type of the export at this index of kExports.
template <int I>
using ExportPointer = ExportPointerOf<kExports[I].family, kExports[I].args, kExports[I].result>;

#define JOY_CHECK_DECLARATION(name, form, family, args, removed, result, op)       \
  static_assert(std::is_same_v<decltype(&::name),                                 \
                               ExportPointerOf<Family::family, Args::args, Result::result>>, \
                "joydrv32.h declares " #name " otherwise than the export table");
JOY_EXPORTS(JOY_CHECK_DECLARATION)
#undef JOY_CHECK_DECLARATION

}  // namespace joydrv
