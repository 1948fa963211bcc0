// Calls of an export through its typed function pointer, by its row of the
// export table, with the logical arguments the probe takes: as a C host of
// its family calls it, from any number of threads at once (the probe is for
// one thread only).
#pragma once

#include <cstdint>
#include <utility>

#include "bits.h"
#include "arg_values.h"
#include "exports/export_types.h"

namespace t {

using joydrv::export_fn_t;
using joydrv::Param;
using joydrv::Result;

// Returns the value a parameter takes from the logical arguments. Doubles
// and singles are passed by value here, through the compiler's x87 loads:
// give call_typed no signalling NaN (the probe passes every pattern).
template <Param P> typename joydrv::ParamCType<P>::type param_value(const probe::ArgValues& a) {
  if constexpr (P == Param::Channel) {
    return a.channel;
  } else if constexpr (P == Param::Value) {
    return a.value;
  } else if constexpr (P == Param::ChannelDouble) {
    return dbl(a.channel_bits);
  } else if constexpr (P == Param::ValueDouble) {
    return dbl(a.value_bits);
  } else if constexpr (P == Param::ValueSingle) {
    float f;
    __builtin_memcpy(&f, &a.single_bits, 4);
    return f;
  } else if constexpr (P == Param::ValuePointer) {
    return static_cast<const double*>(a.pointer);
  } else if constexpr (P == Param::ChannelText) {
    return a.text;
  } else {
    return a.value_text;
  }
}

// What a typed call gave: an integer, an address, or a real result as the
// bits of its double.
struct TypedResult {
  int32_t integer = 0;
  const void* address = nullptr;
  uint64_t real_bits = 0;
};

template <int Row, int... I>
TypedResult call_row(const void* function, const probe::ArgValues& a,
                     std::integer_sequence<int, I...>) {
  constexpr joydrv::ExportInfo e = joydrv::kExports[Row];
  const auto f = reinterpret_cast<export_fn_t<Row>>(const_cast<void*>(function));
  TypedResult r;
  if constexpr (e.result == Result::Int) {
    r.integer = f(param_value<joydrv::c_param(e.family, e.args, I)>(a)...);
  } else if constexpr (e.result == Result::Dbl || e.result == Result::Sgl) {
    const double d = f(param_value<joydrv::c_param(e.family, e.args, I)>(a)...);
    r.real_bits = bits(d);
  } else {
    r.address = f(param_value<joydrv::c_param(e.family, e.args, I)>(a)...);
  }
  return r;
}

template <int Row> TypedResult call_row(const void* function, const probe::ArgValues& a) {
  return call_row<Row>(function, a,
                       std::make_integer_sequence<int, joydrv::layout_of(joydrv::kExports[Row].args).count>());
}

using RowCaller = TypedResult (*)(const void*, const probe::ArgValues&);

template <class Rows> struct RowCallers;
template <int... Row> struct RowCallers<std::integer_sequence<int, Row...>> {
  static constexpr RowCaller callers[] = {&call_row<Row>...};
};

// Calls an export through its typed function pointer, as a C host of its
// family does; unlike the probe, any number of threads may do so at once.
inline TypedResult call_typed(const joydrv::ExportInfo& e, const void* function,
                              const probe::ArgValues& a) {
  using All = RowCallers<std::make_integer_sequence<int, joydrv::kExportCount>>;
  return All::callers[&e - joydrv::kExports](function, a);
}

}  // namespace t
