// The groups of the text forms: channels and values passed as texts, and
// the number texts the driver writes.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "model.h"
#include "tool_support.h"

namespace joycheck {

using tools::format;

namespace {

// Channel and value texts, and the numbers the interface reads them as.
struct TextNumber {
  const char* text;
  double number;
};
constexpr TextNumber kChannelTexts[] = {
    {"0", 0},   {"2", 2},      {"6", 6},        {"9", 9},   {"-1", -1},
    {"x", 0},   {"", 0},       {nullptr, 0},    {"\t 3", 3}, {"3 ", 0},
    {"2.5", 2.5}, {"6.6", 6.6}, {"1e1", 10},    {"4294967297", 4294967297.0}};
constexpr TextNumber kValueTexts[] = {
    {"3.5", 3.5}, {"3,5", 0}, {"-0", -0.0}, {"1.5E+3", 1500}, {".5", 0.5},
    {"5.", 5},    {"1.25", 1.25}, {"1", 1}, {"-777", -777}};

// The number text of a core operation's result.
Value as_number_text(const Value& v) { return text_value(number_text(double_of(as_real(v)))); }

// Checks one text form against its core operation for every channel text
// (and value text, for a write).
void check_text_form(Group& g, const ExportInfo& e) {
  for (const TextNumber& ch : kChannelTexts) {
    ArgValues c = channel_args(channel_of(ch.number));
    ArgValues a;
    a.text = ch.text;
    if (e.result == Result::Name) {
      const Value got = invoke(g, e, a);
      const Value want = invoke(g, e.core_op, c);
      check(g, got == want, format("%s(%s): got ", e.name, quoted(ch.text).c_str()) + describe(got) +
                                ", expected " + describe(want) + " as " + op_name(e.core_op) +
                                " gives");
      continue;
    }
    if (e.args == Args::Txt) {
      settled_compare(
          g, format("%s(%s)", e.name, quoted(ch.text).c_str()), [&] { return invoke(g, e.core_op, c); },
          [&] { return text_of(invoke(g, e, a)); }, as_number_text);
      continue;
    }
    for (const TextNumber& v : kValueTexts) {
      a.value_text = v.text;
      c.value_bits = probe::double_bits(v.number);
      c.value = channel_of(v.number);
      compare_write(
          g, format("%s(%s, %s)", e.name, quoted(ch.text).c_str(), quoted(v.text).c_str()),
          [&] { return invoke(g, e.core_op, c); }, [&] { return text_of(invoke(g, e, a)); },
          as_number_text);
    }
  }
}

}  // namespace

// The text forms: channel texts read as numbers, the all-double operation
// behind, results as number texts, names passed on unchanged, one text
// buffer per thread.
void check_text_forms(Group& g) {
  int exported = 0;
  for (const ExportInfo& e : probe::kExports) {
    if (e.form != Form::Text) continue;
    if (symbol(g, e.name) == nullptr) {
      ++g.skipped;
      continue;
    }
    ++exported;
    check_text_form(g, e);
  }
  if (!check(g, exported > 0, "no text form is exported")) return;
  // One buffer per thread: value forms return the same address, and a text
  // the driver returned may go straight back in as an argument.
  ArgValues a;
  a.text = "9";
  const Value first = invoke(g, "stdeadstr", a);
  a.text = "0";
  a.value_text = "2.5";
  const Value second = invoke(g, "csadstr", a);
  if (first.kind == Value::Address && second.kind == Value::Address)
    check(g, first == second, "stdeadstr and csadstr return different buffers");
  a.text = "7";
  const Value reply = invoke(g, "ceadstr", a);
  if (reply.kind != Value::Address) return;
  a.text = "0";
  a.value_text = text_at(reply);
  const Value back = text_of(invoke(g, "stdsadstr", a));
  check(g, back == text_value(number_text(777.0)),
        "stdsadstr(\"0\", its own buffer): got " + describe(back));
}

namespace {

// Tells whether a text has the layout of a finite number text.
bool has_number_layout(const std::string& t) {
  if (t.size() != 22 || (t[0] != ' ' && t[0] != '-') || t[2] != '.' || t[17] != 'E' ||
      (t[18] != '+' && t[18] != '-'))
    return false;
  for (size_t i : {1u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u, 19u,
                   20u, 21u})
    if (t[i] < '0' || t[i] > '9') return false;
  return true;
}

}  // namespace

// The number texts the driver writes read back: each shows its value to 15
// digits, and reading it back gives a text identical to itself.
void check_number_texts(Group& g) {
  const ExportInfo& set = *joydrv::find_export("stdsadstr");
  if (!check(g, symbol(g, set.name) != nullptr, "stdsadstr is not exported")) return;
  // Not the largest double: its 15-digit text lies beyond the double range.
  const double values[] = {77.77, 1e-5, 2.0 / 3.0, 1e300, 4.9406564584124654e-324,
                           -1234.5678, 0.1,
                           123456789012345678.0, 1.0 - std::ldexp(1.0, -53),
                           127.99609375, 3.0e-310};
  for (double v : values) {
    char in[64];
    std::snprintf(in, sizeof in, "%.17g", v);
    ArgValues a;
    a.text = "0";
    a.value_text = in;
    const std::string t = text_of(invoke(g, set, a)).text;
    const std::string what = format("the number text of %s, \"%s\"", in, t.c_str());
    if (!check(g, has_number_layout(t), what + ": not the 22-character layout")) continue;
    const double shown_value = std::strtod(t.c_str(), nullptr);
    // 15 significant digits are within half a unit of the 15th digit; the
    // subnormals have fewer digits of their own.
    const double tolerance = std::fabs(v) * 6e-15 + 5e-324;
    check(g, std::fabs(shown_value - v) <= tolerance,
          what + format(": shows %.17g", shown_value));
    std::string copy = t;
    a.value_text = copy.c_str();
    const std::string again = text_of(invoke(g, set, a)).text;
    check(g, again == t, what + ": read back and written again it became \"" + again + "\"");
    const double stored = double_of(invoke(g, CoreOp::rsad, channel_args(0)));
    check(g, std::fabs(stored - shown_value) <= std::fabs(shown_value) * 4.5e-16 + 5e-324,
          what + format(": read back as %.17g", stored));
  }
}

}  // namespace joycheck
