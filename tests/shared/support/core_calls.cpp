/*
 * Looks up a driver's core exports by name, then calls them through the host to set and read back
 * the outputs. The constructor fills two arrays indexed by CoreOp, one with the export's row and
 * one with its address, and call() takes both from the same index. An export that is not found
 * leaves a null address, which call() does not test for, so check complete() first.
 */
#include "core_calls.h"

namespace t {

using joydrv::CoreOp;
using joydrv::OutputUse;

CoreCalls::CoreCalls(HMODULE driver) {
  for (int op = 0; op < joydrv::kCoreOpCount; ++op) {
    rows_[op] = &joydrv::core_export(static_cast<CoreOp>(op));
    functions_[op] = reinterpret_cast<const void*>(GetProcAddress(driver, rows_[op]->name));
  }
}

bool CoreCalls::complete() const {
  for (const void* f : functions_)
    if (f == nullptr) return false;
  return true;
}

const joydrv::ExportInfo& CoreCalls::row(CoreOp op) const { return *rows_[static_cast<int>(op)]; }

HostResult CoreCalls::call(CoreOp op, int32_t channel, probe::ArgValues a) const {
  // The arguments came by value, so setting the channel here leaves the caller's copy unchanged,
  // and write() can reuse one ArgValues for all its stores.
  a.channel = channel;
  return host::call(
      host::make_call(row(op), functions_[static_cast<int>(op)], a, host::default_state()));
}

void CoreCalls::write(const Outputs& o) const {
  probe::ArgValues a;
  a.value_bits = o.analog_double;
  call(CoreOp::sad, 0, a);
  a.value = o.analog_integer;
  call(CoreOp::sa, 0, a);
  for (int32_t relay = 0; relay < kRelays; ++relay) {
    a.value = o.relays[relay];
    call(CoreOp::sb, relay, a);
  }
}

std::string CoreCalls::read(OutputUse use) const {
  switch (use) {
    case OutputUse::None:
      return "";
    case OutputUse::ReadsSad:
    case OutputUse::WritesSad:
      return " remembered " + seen(row(CoreOp::rsad), call(CoreOp::rsad, 0));
    case OutputUse::ReadsSa:
    case OutputUse::WritesSa:
      return " remembered " + seen(row(CoreOp::rsa), call(CoreOp::rsa, 0));
    case OutputUse::ReadsSb:
    case OutputUse::WritesSb: {
      std::string s = " relays";
      for (int32_t relay = 0; relay < kRelays; ++relay)
        s += " " + seen(row(CoreOp::rsb), call(CoreOp::rsb, relay));
      return s;
    }
  }
  return "";
}

std::string CoreCalls::read_all() const {
  return read(OutputUse::ReadsSad) + read(OutputUse::ReadsSa) + read(OutputUse::ReadsSb);
}

}  // namespace t
