// The exports of the native build by their rows of the export table, so
// that a native test can call one chosen by its row, through the type the
// row gives (export_types.h).
#pragma once

#include "exports/export_types.h"

namespace t {

// Returns the native function of an export row.
const void* native_function(const joydrv::ExportInfo& e);

// Returns the native function of an export row as the pointer type F,
// which must be the type the row gives.
template <typename F>
F native_function_as(const joydrv::ExportInfo& e) {
  return reinterpret_cast<F>(const_cast<void*>(native_function(e)));
}

}  // namespace t
