// What the checks take from the channel model of core_ops.h: the channels
// to try, the channel conversion and the remembered outputs; and the two
// comparisons of a form with its core operation.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/core_ops.h"
#include "values.h"

namespace joycheck {

// Returns the most channels any kind of channel has.
constexpr int32_t most_channels() {
  uint32_t most = 0;
  for (int k = 0; k < static_cast<int>(joydrv::ChannelKind::None); ++k) {
    const uint32_t count = joydrv::channel_count(static_cast<joydrv::ChannelKind>(k));
    if (count > most) most = count;
  }
  return static_cast<int32_t>(most);
}

// The channels every form is tried with: from 0 to two past the most any
// kind has, so that each kind meets channels it has and channels it lacks,
// then a negative one and the extremes.
constexpr std::array<int32_t, most_channels() + 5> make_channels() {
  std::array<int32_t, most_channels() + 5> channels = {};
  int32_t n = 0;
  for (; n < most_channels() + 2; ++n) channels[n] = n;
  channels[n++] = -1;
  channels[n++] = INT32_MIN;
  channels[n++] = INT32_MAX;
  return channels;
}
inline constexpr auto kChannels = make_channels();

// Returns the core operation's name, for messages.
inline const char* op_name(CoreOp op) { return joydrv::core_op(op).name; }

// The channel conversion: nearest integer, ties to even, low 32 bits.
int32_t channel_of(double d);

// The remembered outputs as the core read-backs give them: every channel
// of every read-back, in the order of the table of core operations.
using Outputs = std::vector<Value>;

// Reads the remembered outputs through the core operations.
Outputs read_outputs(Group& g);

// Gives the remembered outputs values that no input reading shares, so a
// read-back that reads something else shows.
void set_distinct_outputs(Group& g);

// One channel of a core operation.
struct OpChannel {
  CoreOp op;
  int32_t channel;
};

// Returns every channel of the core operations that touch an output as
// the predicate asks (joydrv::reads_output, joydrv::writes_output), in
// table order.
std::vector<OpChannel> output_channels(bool (*uses)(CoreOp));

// Compares subject() with expect(reference()) on a sample taken between two
// reference calls that agree; a missing export is left out.
template <typename Ref, typename Sub, typename Map>
void settled_compare(Group& g, const std::string& what, Ref reference, Sub subject,
                     Map expect) {
  constexpr int kSettleTries = 50;
  for (int attempt = 0; attempt < kSettleTries; ++attempt) {
    const Value before = reference();
    const Value got = subject();
    const Value after = reference();
    if (before != after) continue;
    if (got.kind == Value::Missing || before.kind == Value::Missing) return;
    const Value want = expect(before);
    check(g, got == want, what + ": got " + describe(got) + ", expected " + describe(want));
    return;
  }
  check(g, false, what + ": the readings never held still for two calls");
}

// Compares a writing export with the reference call that must match it:
// each runs from the same distinct outputs, and both the result (mapped by
// expect) and the outputs afterwards must agree. A missing export is left
// out. Returns what the export gave.
template <typename Ref, typename Sub, typename Map>
Value compare_write(Group& g, const std::string& what, Ref reference, Sub subject,
                    Map expect) {
  set_distinct_outputs(g);
  const Value want = expect(reference());
  const Outputs after_reference = read_outputs(g);
  set_distinct_outputs(g);
  const Value got = subject();
  if (got.kind == Value::Missing) return got;
  check(g, got == want, what + ": got " + describe(got) + ", expected " + describe(want));
  check(g, read_outputs(g) == after_reference, what + ": the outputs differ afterwards");
  return got;
}

// The identity, for comparisons where the form gives what its core
// operation gives.
inline Value same(const Value& v) { return v; }

}  // namespace joycheck
