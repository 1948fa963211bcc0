// The remembered outputs as a test writes and reads them.
#pragma once

#include <cstdint>

#include "core/core_ops.h"

namespace t {

// The remembered outputs as the host last wrote them.
constexpr int kRelays = joydrv::channel_count(joydrv::ChannelKind::Relay);
struct Outputs {
  uint64_t analog_double;
  int32_t analog_integer;
  int32_t relays[kRelays];
};

}  // namespace t
