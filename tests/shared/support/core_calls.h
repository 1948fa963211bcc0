// The core operations of one loaded driver, called as the build's host
// calls them under the default state: they set the outputs a call starts
// from and read back what it left.
#pragma once

#include <windows.h>

#include <string>

#include "host_calls.h"
#include "outputs.h"

namespace t {

class CoreCalls {
 public:
  CoreCalls() = default;
  explicit CoreCalls(HMODULE driver);
  // Tells whether the driver exports every core operation.
  bool complete() const;
  // Writes every output.
  void write(const Outputs& o) const;
  // Reads back the output of that use (a write or read of it), as the core
  // operations give it; nothing for OutputUse::None.
  std::string read(joydrv::OutputUse use) const;
  // Reads back every output.
  std::string read_all() const;

 private:
  const joydrv::ExportInfo& row(joydrv::CoreOp op) const;
  HostResult call(joydrv::CoreOp op, int32_t channel, probe::ArgValues a = {}) const;
  const joydrv::ExportInfo* rows_[joydrv::kCoreOpCount] = {};
  const void* functions_[joydrv::kCoreOpCount] = {};
};

}  // namespace t
