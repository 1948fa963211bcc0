#include "native_exports.h"

namespace t {
namespace {

// Every export's function, in the order of the export table.
const void* const kFunctions[] = {
#define JOY_NATIVE_FUNCTION(name, form, family, args, removed, result, op) \
  reinterpret_cast<const void*>(&::name),
    JOY_EXPORTS(JOY_NATIVE_FUNCTION)
#undef JOY_NATIVE_FUNCTION
};
static_assert(sizeof kFunctions / sizeof kFunctions[0] == joydrv::kExportCount,
              "one function per row");

}  // namespace

const void* native_function(const joydrv::ExportInfo& e) { return kFunctions[&e - joydrv::kExports]; }

}  // namespace t
