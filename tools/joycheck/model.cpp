/*
 * Turns the table of core operations into pairs of operation and channel, then calls each pair
 * through invoke, either to set the outputs or to read them back. The order is fixed, so two
 * snapshots compare element by element.
 */
#include "model.h"

#include <cmath>

namespace joycheck {

int32_t channel_of(double d) {
  // Going through 64 bits lets a value beyond int32_t wrap: 4294967297.0 gives 1.
  return static_cast<int32_t>(
      static_cast<uint32_t>(static_cast<int64_t>(std::nearbyint(d))));
}

std::vector<OpChannel> output_channels(bool (*uses)(CoreOp)) {
  std::vector<OpChannel> channels;
  for (int i = 0; i < joydrv::kCoreOpCount; ++i) {
    const CoreOp op = static_cast<CoreOp>(i);
    if (!uses(op)) continue;
    for (uint32_t ch = 0; ch < joydrv::channel_count(op); ++ch)
      channels.push_back({op, static_cast<int32_t>(ch)});
  }
  return channels;
}

Outputs read_outputs(Group& g) {
  Outputs o;
  for (const OpChannel& c : output_channels(joydrv::reads_output))
    o.push_back(invoke(g, c.op, channel_args(c.channel)));
  return o;
}

void set_distinct_outputs(Group& g) {
  for (const OpChannel& c : output_channels(joydrv::writes_output)) {
    ArgValues a = channel_args(c.channel);
    // A relay holds only on and off: alternate them.
    a.value = joydrv::core_op(c.op).channels == joydrv::ChannelKind::Relay ? c.channel % 2 : 4321;
    a.value_bits = probe::double_bits(1234.5);
    invoke(g, c.op, a);
  }
}

}  // namespace joycheck
