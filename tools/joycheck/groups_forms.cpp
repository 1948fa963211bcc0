// The groups of the value forms built on the core operations: all
// doubles, singles, and results in a cell.
#include "model.h"
#include "tool_support.h"

namespace joycheck {

using tools::format;

namespace {

// Argument sets of the all-double forms: channels that round in each
// direction, halfway cases and channels past 32 bits.
constexpr double kDoubleChannels[] = {0.0, 1.0, 2.5, 3.5, -0.5, 6.4, 6.6, 9.0,
                                      10.0, -1.0, 4294967297.0, 2147483648.0};

}  // namespace

// The all-double forms: the channel conversion, the double core operations
// behind the analog names, integer results as doubles.
void check_all_double_forms(Group& g) {
  set_distinct_outputs(g);
  for (const ExportInfo& e : probe::kExports) {
    if (e.form != Form::AllDouble) continue;
    for (double chd : kDoubleChannels) {
      ArgValues a;
      a.channel_bits = probe::double_bits(chd);
      ArgValues c = channel_args(channel_of(chd));
      const auto core = [&] { return invoke(g, e.core_op, c); };
      const auto form = [&] { return invoke(g, e, a); };
      if (e.args == Args::DblDbl) {
        // The message shows the value as the core operation takes it.
        const bool integer_value = joydrv::core_export(e.core_op).args == Args::IntInt;
        const double values[] = {0.0, 1.0, 1.4, 0.5, 1.5, -777.0};
        for (double v : values) {
          a.value_bits = probe::double_bits(v);
          c.value_bits = probe::double_bits(v);
          c.value = channel_of(v);
          const std::string what =
              format("%s(%g, %g) against %s(%d, %g)", e.name, chd, v, op_name(e.core_op),
                     c.channel, integer_value ? static_cast<double>(c.value) : v);
          compare_write(g, what, core, form, as_real);
        }
        continue;
      }
      settled_compare(
          g, format("%s(%g) against %s(%d)", e.name, chd, op_name(e.core_op), c.channel), core,
          form, as_real);
    }
  }
}

// The single forms: the constant of stdeas and ceas, and the double
// operations behind the others, narrowed.
void check_single_forms(Group& g) {
  const Value constant = real_of_bits(
      joydrv::double_bits_from_single(0x429B8A3Du));  // the single nearest 77.77
  for (const ExportInfo& e : probe::kExports) {
    if (e.form != Form::Single) continue;
    for (int32_t ch : kChannels) {
      const std::string at = format("%s(%d)", e.name, ch);
      if (e.core_op == CoreOp::none) {
        const Value got = invoke(g, e, channel_args(ch));
        if (got.kind != Value::Missing)
          check(g, got == constant, at + ": got " + describe(got) + ", expected 77.77f");
        continue;
      }
      if (e.args == Args::IntSgl) {
        for (float f : {0.1f, 1.5f, -777.0f, 3e38f}) {
          ArgValues a = channel_args(ch);
          a.single_bits = probe::single_bits(f);
          ArgValues c = channel_args(ch);
          c.value_bits = probe::double_bits(f);
          const std::string what = format("%s(%d, %.9g)", e.name, ch, f);
          const Value got = compare_write(
              g, what, [&] { return invoke(g, e.core_op, c); }, [&] { return invoke(g, e, a); },
              narrowed);
          if (got.kind == Value::Missing) continue;
          if (ch == 0)
            check(g, got == real_of_single(f),
                  what + ": the single did not come back unchanged");
        }
        continue;
      }
      ArgValues set = channel_args(0);
      set.value_bits = probe::double_bits(0.1);  // narrowing rounds it
      invoke(g, CoreOp::sad, set);
      settled_compare(
          g, at, [&] { return invoke(g, e.core_op, channel_args(ch)); },
          [&] { return invoke(g, e, channel_args(ch)); }, narrowed);
    }
  }
}

// The pointer forms: the cell holds the core operation's result, one
// double cell and one single cell per thread, and psad reads its argument
// before it writes the cell.
void check_pointer_forms(Group& g) {
  for (const ExportInfo& e : probe::kExports) {
    if (e.form != Form::Pointer || e.args != Args::Int) continue;
    const bool single = e.result == Result::SglCell;
    for (int32_t ch : kChannels)
      settled_compare(
          g, format("%s(%d) against %s", e.name, ch, op_name(e.core_op)),
          [&] { return invoke(g, e.core_op, channel_args(ch)); },
          [&] { return cell_value(e, invoke(g, e, channel_args(ch))); },
          [single](const Value& v) { return single ? narrowed(v) : v; });
  }
  // One cell of each kind per thread: every form of a kind returns it.
  const Value pead = invoke(g, "pead", channel_args(0));
  const Value pstdead = invoke(g, "pstdead", channel_args(1));
  if (pead.kind != Value::Missing && pstdead.kind != Value::Missing)
    check(g, pead == pstdead, "pead and pstdead return different cells");
  const Value pstdeas = invoke(g, "pstdeas", channel_args(0));
  const Value pceas = invoke(g, "pceas", channel_args(1));
  if (pstdeas.kind != Value::Missing && pceas.kind != Value::Missing)
    check(g, pstdeas == pceas, "pstdeas and pceas return different cells");

  const ExportInfo& psad = *joydrv::find_export("psad");
  if (symbol(g, psad.name) == nullptr) return;
  for (int32_t ch : kChannels)
    for (double v : {2.5, -777.0, -0.0}) {
      ArgValues a = channel_args(ch);
      a.pointer = &v;
      ArgValues c = channel_args(ch);
      c.value_bits = probe::double_bits(v);
      compare_write(
          g, format("psad(%d, %g)", ch, v), [&] { return invoke(g, psad.core_op, c); },
          [&] { return cell_value(psad, invoke(g, psad, a)); }, same);
    }
  // Given the cell that pead filled, psad stores that reading.
  if (pead.kind == Value::Missing) return;
  const Value cell = invoke(g, "pead", channel_args(2));
  const Value reading = cell_value(*joydrv::find_export("pead"), cell);
  ArgValues a = channel_args(0);
  a.pointer = reinterpret_cast<const void*>(static_cast<uintptr_t>(cell.word));
  invoke(g, psad, a);
  const Value stored = invoke(g, CoreOp::rsad, channel_args(0));
  check(g, stored == reading, "psad(0, pead(2)): stored " + describe(stored) + ", expected " +
                                  describe(reading));
}

}  // namespace joycheck
