// The groups of the channel model: the names of the channels in every
// form, the replies to channels that do not exist, and the remembered
// outputs.
#include "model.h"
#include "tool_support.h"

namespace joycheck {

using joydrv::ChannelKind;
using joydrv::CoreResult;
using tools::format;

namespace {

// Returns a number as the core operation's integer or double result.
Value core_number(CoreOp op, int32_t n) {
  if (joydrv::core_op(op).result == CoreResult::Dbl)
    return real_of_bits(joydrv::double_bits_from_i32(n));
  return int_value(n);
}

// Returns the core operation's reply for a channel it does not have.
Value out_of_range_reply(CoreOp op) {
  const joydrv::CoreOpInfo& info = joydrv::core_op(op);
  if (info.result == CoreResult::Name) return text_value(joydrv::kEmptyName);
  return core_number(op, info.reply);
}

// Tells whether a core operation is one of the identification texts,
// which take no channel.
bool is_identification(CoreOp op) {
  return op != CoreOp::none && joydrv::core_op(op).channels == ChannelKind::None;
}

}  // namespace

// Every name query, in every form, gives the interface's name for the
// channel, by the same pointer as its core operation; all unknown channels
// share one empty name; the identification texts are one pointer each.
void check_names_across_forms(Group& g) {
  const int32_t first_missing = static_cast<int32_t>(joydrv::channel_count(CoreOp::nea));
  const Value empty = invoke(g, CoreOp::nea, channel_args(first_missing));
  for (const ExportInfo& e : probe::kExports) {
    if (e.result != Result::Name || is_identification(e.core_op)) continue;
    for (int32_t ch : kChannels) {
      ArgValues a = channel_args(ch);
      a.channel_bits = probe::double_bits(ch);
      const std::string text = format("%d", ch);
      a.text = text.c_str();
      const Value got = invoke(g, e, a);
      if (got.kind == Value::Missing) continue;
      const Value core = invoke(g, e.core_op, channel_args(ch));
      const std::string at = format("%s(%d)", e.name, ch);
      check(g, got == core, at + ": not the pointer that " + op_name(e.core_op) + " gives");
      const char* want = joydrv::channel_name(joydrv::core_op(e.core_op).channels, ch);
      check(g, text_of(got) == text_value(want),
            at + ": " + describe(text_of(got)) + ", expected \"" + want + "\"");
      if (*want == '\0') check(g, got == empty, at + ": not the shared empty name");
      if (e.core_op == CoreOp::nead)
        check(g, got == invoke(g, CoreOp::nea, channel_args(ch)), at + ": not what nea gives");
    }
  }
  for (int i = 0; i < joydrv::kCoreOpCount; ++i) {
    const CoreOp id = static_cast<CoreOp>(i);
    if (!is_identification(id)) continue;
    const char* op = op_name(id);
    const Value core = invoke(g, id, ArgValues{});
    const Value text = text_of(core);
    bool ascii = !text.text.empty();
    for (unsigned char c : text.text) ascii = ascii && c >= 32 && c < 127;
    check(g, ascii, format("%s: ", op) + describe(text) + " is not a non-empty ASCII text");
    for (const ExportInfo& e : probe::kExports) {
      if (e.core_op != id || e.form == Form::Core) continue;
      // The ignored argument, as an integer and as a double.
      const struct { int32_t i; double d; } ignored[] = {{0, 0.0}, {-1, -1.0},
                                                         {INT32_MAX, 1e300}};
      for (const auto& x : ignored) {
        ArgValues a = channel_args(x.i);
        a.channel_bits = probe::double_bits(x.d);
        const Value got = invoke(g, e, a);
        if (got.kind != Value::Missing)
          check(g, got == core, format("%s(%d / %g): not the pointer that %s gives", e.name,
                                       x.i, x.d, op));
      }
    }
  }
}

// Every form answers a channel that does not exist with its core
// operation's reply, in its own form, and leaves the outputs alone.
void check_out_of_range_replies(Group& g) {
  static const double kValue = 2.5;
  set_distinct_outputs(g);
  const Outputs before = read_outputs(g);
  for (const ExportInfo& e : probe::kExports) {
    if (e.core_op == CoreOp::none || is_identification(e.core_op)) continue;
    const int32_t first_missing = static_cast<int32_t>(joydrv::channel_count(e.core_op));
    for (int32_t ch : {first_missing, first_missing + 100, -1, INT32_MIN, INT32_MAX}) {
      ArgValues a = channel_args(ch);
      a.value = 1;
      a.value_bits = probe::double_bits(1.0);
      a.single_bits = probe::single_bits(1.5f);
      a.pointer = &kValue;
      // INT32_MIN and INT32_MAX as doubles convert back to themselves.
      a.channel_bits = probe::double_bits(ch);
      const std::string text = format("%d", ch);
      a.text = text.c_str();
      a.value_text = "1";
      Value got = invoke(g, e, a);
      if (got.kind == Value::Missing) continue;
      Value want = out_of_range_reply(e.core_op);
      if (want.kind == Value::Text) {
        got = text_of(got);
      } else if (e.form == Form::Pointer) {
        got = cell_value(e, got);
        if (e.result == Result::SglCell) want = narrowed(want);
      } else if (e.form == Form::Text) {
        got = text_of(got);
        want = text_value(number_text(double_of(as_real(want))));
      } else if (e.form == Form::Single) {
        want = narrowed(want);
      } else if (e.form == Form::AllDouble) {
        want = as_real(want);
      }
      check(g, got == want, format("%s(%d): got ", e.name, ch) + describe(got) + ", expected " +
                                describe(want));
    }
  }
  check(g, read_outputs(g) == before,
        "a write to a channel that does not exist changed an output");
}

// Right after the load every remembered output reads zero. It runs before
// any group writes.
void check_load_state(Group& g) {
  for (const OpChannel& c : output_channels(joydrv::reads_output)) {
    const Value got = invoke(g, c.op, channel_args(c.channel));
    check(g, got == core_number(c.op, 0),
          format("%s(%d) after load: ", op_name(c.op), c.channel) + describe(got));
  }
}

// The remembered outputs: the integer memory keeps the low 16 bits, the
// double memory is apart from it, a relay is on for exactly 1.
void check_outputs(Group& g) {
  struct Row {
    const char* what;
    CoreOp set;
    int32_t channel, value;
    double value_double;
    CoreOp get;
    int32_t get_channel;
    Value want;
  };
  const Row rows[] = {
      {"sa 300", CoreOp::sa, 0, 300, 0, CoreOp::rsa, 0, int_value(300)},
      {"sa -1 keeps 65535", CoreOp::sa, 0, -1, 0, CoreOp::rsa, 0, int_value(65535)},
      {"sa 65536 keeps 0", CoreOp::sa, 0, 65536, 0, CoreOp::rsa, 0, int_value(0)},
      {"sad 2.5", CoreOp::sad, 0, 0, 2.5, CoreOp::rsad, 0, real_value(2.5)},
      {"sad leaves rsa", CoreOp::sad, 0, 0, -3.0, CoreOp::rsa, 0, int_value(0)},
      {"sa leaves rsad", CoreOp::sa, 0, 77, 0, CoreOp::rsad, 0, real_value(-3.0)},
      {"sb 3 1 is on", CoreOp::sb, 3, 1, 0, CoreOp::rsb, 3, int_value(1)},
      {"sb 3 2 is off", CoreOp::sb, 3, 2, 0, CoreOp::rsb, 3, int_value(0)},
      {"sb 2 1 is on", CoreOp::sb, 2, 1, 0, CoreOp::rsb, 2, int_value(1)},
      {"sb 3 -1 is off", CoreOp::sb, 3, -1, 0, CoreOp::rsb, 3, int_value(0)},
      {"sb 3 leaves relay 2", CoreOp::sb, 3, 1, 0, CoreOp::rsb, 2, int_value(1)},
      {"sb 1 0 leaves relay 3", CoreOp::sb, 1, 0, 0, CoreOp::rsb, 3, int_value(1)},
  };
  for (const Row& r : rows) {
    ArgValues a = channel_args(r.channel);
    a.value = r.value;
    a.value_bits = probe::double_bits(r.value_double);
    const Value result = invoke(g, r.set, a);
    // A write answers with the value it was given, in its own result type.
    const Value passed = joydrv::core_op(r.set).result == CoreResult::Dbl
                             ? real_value(r.value_double)
                             : int_value(r.value);
    check(g, result == passed,
          format("%s: %s returned ", r.what, op_name(r.set)) + describe(result));
    const Value got = invoke(g, r.get, channel_args(r.get_channel));
    check(g, got == r.want, format("%s: %s(%d) gives ", r.what, op_name(r.get), r.get_channel) +
                                describe(got) + ", expected " + describe(r.want));
  }
}

}  // namespace joycheck
