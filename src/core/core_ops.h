// The channel model of the driver as data: the kinds of channel with their
// names, and the seventeen core operations with the channels they accept,
// their reply to a channel they do not have and the output they touch. The
// core operations answer from these tables; the export table names its core
// operation by CoreOp, and the checker and the tests take their model from
// here.
#pragma once

#include <cstdint>

namespace joydrv {

// JOY_CHANNEL_KIND(kind, count): a kind of channel and how many it has,
// numbered from 0.
#define JOY_CHANNEL_KINDS(JOY_CHANNEL_KIND) \
  JOY_CHANNEL_KIND(AnalogIn, 7)             \
  JOY_CHANNEL_KIND(Button, 10)              \
  JOY_CHANNEL_KIND(AnalogOut, 1)            \
  JOY_CHANNEL_KIND(Relay, 4)

enum class ChannelKind : uint8_t {
#define JOY_KIND_ENUM(kind, count) kind,
  JOY_CHANNEL_KINDS(JOY_KIND_ENUM)
#undef JOY_KIND_ENUM
  None,  // the identification texts take no channel
};

// Returns how many channels a kind has; none for ChannelKind::None.
constexpr uint32_t channel_count(ChannelKind kind) {
  switch (kind) {
#define JOY_KIND_COUNT(k, count) \
  case ChannelKind::k:           \
    return count;
    JOY_CHANNEL_KINDS(JOY_KIND_COUNT)
#undef JOY_KIND_COUNT
    case ChannelKind::None:
      break;
  }
  return 0;
}

// The channel names, in channel order.
inline constexpr const char* kAnalogInNames[] = {
    "joystick X", "joystick Y", "joystick Z",  "joystick R",
    "joystick U", "joystick V", "joystick POV"};
inline constexpr const char* kButtonNames[] = {
    "bouton 0", "bouton 1", "bouton 2", "bouton 3", "bouton 4",
    "bouton 5", "bouton 6", "bouton 7", "bouton 8", "bouton 9"};
inline constexpr const char* kAnalogOutNames[] = {"SA fictive"};
inline constexpr const char* kRelayNames[] = {"relais A", "relais B", "relais C",
                                              "relais D"};
static_assert(sizeof kAnalogInNames / sizeof kAnalogInNames[0] ==
                  channel_count(ChannelKind::AnalogIn), "one name per analog input");
static_assert(sizeof kButtonNames / sizeof kButtonNames[0] ==
                  channel_count(ChannelKind::Button), "one name per button");
static_assert(sizeof kAnalogOutNames / sizeof kAnalogOutNames[0] ==
                  channel_count(ChannelKind::AnalogOut), "one name per analog output");
static_assert(sizeof kRelayNames / sizeof kRelayNames[0] ==
                  channel_count(ChannelKind::Relay), "one name per relay");

// The shared empty name given for channels that do not exist.
inline constexpr char kEmptyName[] = "";

// Returns the name of a channel of a kind, or the empty name.
constexpr const char* channel_name(ChannelKind kind, int32_t channel) {
  if (static_cast<uint32_t>(channel) >= channel_count(kind)) return kEmptyName;
  switch (kind) {
    case ChannelKind::AnalogIn: return kAnalogInNames[channel];
    case ChannelKind::Button: return kButtonNames[channel];
    case ChannelKind::AnalogOut: return kAnalogOutNames[channel];
    case ChannelKind::Relay: return kRelayNames[channel];
    case ChannelKind::None: break;
  }
  return kEmptyName;
}

// JOY_CORE_OP(name, channels, reply, output, result)
//   channels  the kind of channel it accepts (None: it takes no channel)
//   reply     its reply to a channel it does not have, as a number; the name
//             queries answer the empty name instead
//   output    the remembered output it touches: None; ReadsSa, WritesSa
//             (MEMOSA); ReadsSad, WritesSad (MEMOSAD); ReadsSb, WritesSb
//             (MEMOSB)
//   result    Int (32-bit integer), Dbl (double), Name (a library text)
#define JOY_CORE_OPS(JOY_CORE_OP)                        \
  JOY_CORE_OP(ea, AnalogIn, 777, None, Int)              \
  JOY_CORE_OP(ead, AnalogIn, 777, None, Dbl)             \
  JOY_CORE_OP(eb, Button, 0, None, Int)                  \
  JOY_CORE_OP(nea, AnalogIn, 0, None, Name)              \
  JOY_CORE_OP(nead, AnalogIn, 0, None, Name)             \
  JOY_CORE_OP(neb, Button, 0, None, Name)                \
  JOY_CORE_OP(sa, AnalogOut, -777, WritesSa, Int)        \
  JOY_CORE_OP(sad, AnalogOut, -777, WritesSad, Dbl)      \
  JOY_CORE_OP(rsa, AnalogOut, -777, ReadsSa, Int)        \
  JOY_CORE_OP(rsad, AnalogOut, -777, ReadsSad, Dbl)      \
  JOY_CORE_OP(sb, Relay, -777, WritesSb, Int)            \
  JOY_CORE_OP(rsb, Relay, -777, ReadsSb, Int)            \
  JOY_CORE_OP(nsa, AnalogOut, 0, None, Name)             \
  JOY_CORE_OP(nsad, AnalogOut, 0, None, Name)            \
  JOY_CORE_OP(nsb, Relay, 0, None, Name)                 \
  JOY_CORE_OP(titre, None, 0, None, Name)                \
  JOY_CORE_OP(detail, None, 0, None, Name)

// The core operations; none stands for the two exports that reach none.
enum class CoreOp : uint8_t {
#define JOY_CORE_OP_ENUM(name, channels, reply, output, result) name,
  JOY_CORE_OPS(JOY_CORE_OP_ENUM)
#undef JOY_CORE_OP_ENUM
  none,
};

enum class OutputUse : uint8_t { None, ReadsSa, WritesSa, ReadsSad, WritesSad, ReadsSb, WritesSb };
enum class CoreResult : uint8_t { Int, Dbl, Name };

struct CoreOpInfo {
  const char* name;
  ChannelKind channels;
  int32_t reply;
  OutputUse output;
  CoreResult result;
};

inline constexpr CoreOpInfo kCoreOps[] = {
#define JOY_CORE_OP_INFO(name, channels, reply, output, result) \
  {#name, ChannelKind::channels, reply, OutputUse::output, CoreResult::result},
    JOY_CORE_OPS(JOY_CORE_OP_INFO)
#undef JOY_CORE_OP_INFO
};
inline constexpr int kCoreOpCount = sizeof kCoreOps / sizeof kCoreOps[0];
static_assert(kCoreOpCount == static_cast<int>(CoreOp::none), "one row per core operation");

// Returns the row of a core operation; op must not be CoreOp::none.
constexpr const CoreOpInfo& core_op(CoreOp op) { return kCoreOps[static_cast<int>(op)]; }

// Returns how many channels a core operation accepts.
constexpr uint32_t channel_count(CoreOp op) { return channel_count(core_op(op).channels); }

// Tells whether a core operation accepts a channel.
constexpr bool accepts(CoreOp op, int32_t channel) {
  return static_cast<uint32_t>(channel) < channel_count(op);
}

// Tells whether a core operation writes a remembered output.
constexpr bool writes_output(CoreOp op) {
  const OutputUse use = core_op(op).output;
  return use == OutputUse::WritesSa || use == OutputUse::WritesSad ||
         use == OutputUse::WritesSb;
}

// Tells whether a core operation reads a remembered output back.
constexpr bool reads_output(CoreOp op) {
  const OutputUse use = core_op(op).output;
  return use == OutputUse::ReadsSa || use == OutputUse::ReadsSad || use == OutputUse::ReadsSb;
}

}  // namespace joydrv
