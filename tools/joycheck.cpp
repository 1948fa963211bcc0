// joycheck: checks that a driver DLL keeps this interface. Every export is
// looked up by name and called through the assembly probe exactly as a host
// of its convention calls it, so a broken export cannot upset the checker's
// own stack. One line per group of checks, the first failures of a group
// below its line, then a summary; the exit code is 1 when any group failed.
//
//   joycheck DRIVER.dll
//
// Readings of a live or simulated joystick may move between two calls, so
// a form is compared with its core operation between two calls of the core
// operation that agree with each other.
#include <windows.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "abi/x86.h"
#include "export_calls.h"

namespace {

using probe::ArgValues;
using probe::Args;
using probe::ExportInfo;
using probe::Family;
using probe::Form;
using probe::Result;

constexpr uint16_t kCw64 = 0x037F;  // all masked, nearest, 64-bit precision
constexpr uint16_t kControlWords[] = {0x037F, 0x027F, 0x007F};
constexpr int kSettleTries = 50;
constexpr size_t kShownFailures = 8;

HMODULE g_driver = nullptr;

// --- results of a group ------------------------------------------------------

struct Group {
  explicit Group(const char* n) : name(n) {}
  const char* name;
  int checks = 0;
  int skipped = 0;  // calls left out because the export is missing
  std::vector<std::string> failures;
};

Group* g_group = nullptr;

// Formats like printf into a string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
  char buffer[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buffer, sizeof buffer, fmt, args);
  va_end(args);
  return buffer;
}

// Counts one check of the current group and records it when it failed.
bool check(bool ok, const std::string& what) {
  ++g_group->checks;
  if (!ok) g_group->failures.push_back(what);
  return ok;
}

// --- values as the probe sees them ---------------------------------------------

// A result: an integer or address in EAX, a real on the x87 stack (kept in
// its 80-bit form, so comparisons are bit-exact), or a text.
struct Value {
  enum Kind { Missing, Int, Address, Real, Text } kind = Missing;
  uint32_t word = 0;
  joydrv::abi::Ext80Bits ext = {0, 0};
  std::string text;
};

// Compares two results bit for bit.
bool operator==(const Value& a, const Value& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case Value::Missing: return true;
    case Value::Int:
    case Value::Address: return a.word == b.word;
    case Value::Real:
      return a.ext.significand == b.ext.significand &&
             a.ext.sign_exponent == b.ext.sign_exponent;
    case Value::Text: return a.text == b.text;
  }
  return false;
}
bool operator!=(const Value& a, const Value& b) { return !(a == b); }

// Returns the 80-bit value as a long double.
long double long_double_of(const joydrv::abi::Ext80Bits& e) {
  long double x = 0;
  std::memcpy(&x, &e, 10);
  return x;
}

// Describes a result for a failure message, reals with their bits.
std::string describe(const Value& v) {
  switch (v.kind) {
    case Value::Missing: return "(not exported)";
    case Value::Int: return format("%d", static_cast<int32_t>(v.word));
    case Value::Address: return format("address %08X", v.word);
    case Value::Real:
      return format("%.17g [%04X:%016llX]", static_cast<double>(long_double_of(v.ext)),
                    v.ext.sign_exponent,
                    static_cast<unsigned long long>(v.ext.significand));
    case Value::Text: return "\"" + v.text + "\"";
  }
  return "";
}

// Builds the results the checks expect: an integer, a real from the bits
// of a double or from a single, a text.
Value int_value(int32_t i) {
  Value v;
  v.kind = Value::Int;
  v.word = static_cast<uint32_t>(i);
  return v;
}
Value real_of_bits(uint64_t bits) {
  Value v;
  v.kind = Value::Real;
  v.ext = joydrv::abi::widen_double(bits);
  return v;
}
Value real_value(double d) { return real_of_bits(joydrv::bits_of(d)); }
Value real_of_single(float f) {
  Value v;
  v.kind = Value::Real;
  v.ext = joydrv::abi::widen_single(joydrv::bits_of(f));
  return v;
}
Value text_value(const std::string& t) {
  Value v;
  v.kind = Value::Text;
  v.text = t;
  return v;
}

double double_of(const Value& v) { return static_cast<double>(long_double_of(v.ext)); }

// The double of an integer result, as the all-double forms give it.
Value as_real(const Value& v) {
  return v.kind == Value::Int ? real_of_bits(joydrv::double_bits_from_i32(
                                    static_cast<int32_t>(v.word)))
                              : v;
}

// A real narrowed to single under rounding to nearest, as the single forms
// give it.
Value narrowed(const Value& v) {
  if (v.kind != Value::Real) return v;
  volatile float f = static_cast<float>(long_double_of(v.ext));
  return real_of_single(f);
}

// The number text of a double: sign or blank, 15 significant digits,
// "E", the exponent's sign and three digits; the words for the others.
std::string number_text(double d) {
  if (std::isnan(d)) return std::string(19, ' ') + "Nan";
  if (std::isinf(d)) return std::string(18, ' ') + (d < 0 ? "-Inf" : "+Inf");
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.14E", std::fabs(d));
  const char* e = std::strchr(digits, 'E');
  const int exponent = std::atoi(e + 1);
  return format("%c%.*sE%c%03d", std::signbit(d) ? '-' : ' ', static_cast<int>(e - digits),
                digits, exponent < 0 ? '-' : '+', std::abs(exponent));
}

// --- calling exports -----------------------------------------------------------

// Returns the export table row of a name, or null.
const ExportInfo* find(const char* name) {
  for (const ExportInfo& e : probe::kExports)
    if (std::strcmp(e.name, name) == 0) return &e;
  return nullptr;
}

// Returns the driver's export of that name, or null.
const void* symbol(const char* name) {
  return reinterpret_cast<const void*>(GetProcAddress(g_driver, name));
}

// Calls an export through the probe; Missing when the driver lacks it.
Value invoke(const ExportInfo& e, const ArgValues& a, ProbeResult* raw = nullptr) {
  Value v;
  const void* f = symbol(e.name);
  if (f == nullptr) {
    ++g_group->skipped;
    return v;
  }
  const ProbeCall c = probe::make_call(e, f, a, kCw64);
  ProbeResult r = {};
  probe_call(&c, &r);
  if (raw) *raw = r;
  if (probe::returns_real(e)) {
    v.kind = Value::Real;
    if (r.x87_depth == 1) std::memcpy(&v.ext, r.st0, 10);
    else v.ext = {0xFFFFFFFFFFFFFFFFull, 0xFFFF};  // no result on the stack
    return v;
  }
  v.kind = e.result == Result::Int ? Value::Int : Value::Address;
  v.word = r.eax;
  return v;
}

// Calls an export by name.
Value invoke(const char* name, const ArgValues& a) {
  const ExportInfo* e = find(name);
  return e ? invoke(*e, a) : Value{};
}

// Returns the text at an address result.
const char* text_at(const Value& address) {
  return reinterpret_cast<const char*>(static_cast<uintptr_t>(address.word));
}

// The text an address result points to; a null address is no text.
Value text_of(const Value& address) {
  if (address.kind != Value::Address) return address;
  if (address.word == 0) return text_value("(null)");
  return text_value(text_at(address));
}

// The value in the cell a pointer form returned the address of.
Value cell_value(const ExportInfo& e, const Value& address) {
  if (address.kind != Value::Address || address.word == 0) return address;
  const void* p = reinterpret_cast<const void*>(static_cast<uintptr_t>(address.word));
  if (e.result == Result::SglCell) {
    float f;
    std::memcpy(&f, p, 4);
    return real_of_single(f);
  }
  uint64_t bits;
  std::memcpy(&bits, p, 8);
  return real_of_bits(bits);
}

// Returns arguments that name one channel.
ArgValues channel_args(int32_t ch) {
  ArgValues a;
  a.channel = ch;
  return a;
}

// Compares subject() with expect(reference()) on a sample taken between two
// reference calls that agree; returns false if the readings never settled.
template <typename Ref, typename Sub, typename Map>
void settled_compare(const std::string& what, Ref reference, Sub subject, Map expect) {
  for (int attempt = 0; attempt < kSettleTries; ++attempt) {
    const Value before = reference();
    const Value got = subject();
    const Value after = reference();
    if (before != after) continue;
    if (got.kind == Value::Missing || before.kind == Value::Missing) return;
    const Value want = expect(before);
    check(got == want, what + ": got " + describe(got) + ", expected " + describe(want));
    return;
  }
  check(false, what + ": the readings never held still for two calls");
}

// --- the channel model the interface fixes -------------------------------------

constexpr int32_t kChannels[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, -1,
                                 INT32_MIN, INT32_MAX};

bool is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

using joydrv::CoreOp;

// Returns the core operation's name, for messages.
const char* op_name(CoreOp op) { return joydrv::core_op(op).name; }

// Returns the export that is the core operation itself.
const ExportInfo* find(CoreOp op) { return &joydrv::core_export(op); }

// Returns the name the interface gives the core operation's channel.
const char* expected_name(CoreOp op, int32_t ch) {
  return joydrv::channel_name(joydrv::core_op(op).channels, ch);
}

// Returns the core operation's reply for a channel it does not have.
Value out_of_range_reply(CoreOp op) {
  const joydrv::CoreOpInfo& info = joydrv::core_op(op);
  switch (info.result) {
    case joydrv::CoreResult::Int: return int_value(info.reply);
    case joydrv::CoreResult::Dbl: return real_of_bits(joydrv::double_bits_from_i32(info.reply));
    case joydrv::CoreResult::Name: break;
  }
  return text_value("");
}

// The channel conversion: nearest integer, ties to even, low 32 bits.
int32_t channel_of(double d) {
  return static_cast<int32_t>(
      static_cast<uint32_t>(static_cast<int64_t>(std::nearbyint(d))));
}

// The remembered outputs as the core read-backs give them.
struct Outputs {
  Value rsa, rsad, rsb[4];
};

// Reads the remembered outputs through the core operations.
Outputs read_outputs() {
  Outputs o;
  o.rsa = invoke("rsa", channel_args(0));
  o.rsad = invoke("rsad", channel_args(0));
  for (int32_t ch = 0; ch < 4; ++ch) o.rsb[ch] = invoke("rsb", channel_args(ch));
  return o;
}
// Compares two readings of the outputs.
bool operator==(const Outputs& a, const Outputs& b) {
  for (int ch = 0; ch < 4; ++ch)
    if (a.rsb[ch] != b.rsb[ch]) return false;
  return a.rsa == b.rsa && a.rsad == b.rsad;
}

// Gives the remembered outputs values that no input reading shares, so a
// read-back that reads something else shows.
void set_distinct_outputs() {
  ArgValues a = channel_args(0);
  a.value = 4321;
  invoke("sa", a);
  a.value_bits = probe::double_bits(1234.5);
  invoke("sad", a);
  for (int32_t ch = 0; ch < 4; ++ch) {
    a.channel = ch;
    a.value = ch % 2;
    invoke("sb", a);
  }
}

// Compares a writing export with the reference call that must match it:
// each runs from the same distinct outputs, and both the result (mapped by
// expect) and the outputs afterwards must agree. A missing export is left
// out. Returns what the export gave.
template <typename Ref, typename Sub, typename Map>
Value compare_write(const std::string& what, Ref reference, Sub subject, Map expect) {
  set_distinct_outputs();
  const Value want = expect(reference());
  const Outputs after_reference = read_outputs();
  set_distinct_outputs();
  const Value got = subject();
  if (got.kind == Value::Missing) return got;
  check(got == want, what + ": got " + describe(got) + ", expected " + describe(want));
  check(read_outputs() == after_reference, what + ": the outputs differ afterwards");
  return got;
}

// --- the groups ------------------------------------------------------------------

// Every name of the interface resolves and no gap name does.
void check_names() {
  int missing = 0;
  for (const ExportInfo& e : probe::kExports)
    if (!check(symbol(e.name) != nullptr, format("%s is not exported", e.name))) ++missing;
  for (const char* gap : probe::kGapNames)
    check(symbol(gap) == nullptr, format("%s is exported but must not be", gap));
  if (missing)
    g_group->failures.insert(g_group->failures.begin(),
                             format("%d of %d names missing", missing, probe::kExportCount));
}

// Right after the load every remembered output reads zero.
void check_load_state(Group* outputs) {
  Group* saved = g_group;
  g_group = outputs;
  const Outputs o = read_outputs();
  check(o.rsa == int_value(0), "rsa(0) after load: " + describe(o.rsa));
  check(o.rsad == real_value(0.0), "rsad(0) after load: " + describe(o.rsad));
  for (int ch = 0; ch < 4; ++ch)
    check(o.rsb[ch] == int_value(0), format("rsb(%d) after load: ", ch) + describe(o.rsb[ch]));
  g_group = saved;
}

// Every export keeps its convention: the bytes it removes, EBX ESI EDI EBP,
// one value on the x87 stack for a real result and none otherwise, the
// caller's control word, under three precision controls, with channels in
// and out of range.
void check_conventions() {
  static const double kValue = 1.5;
  ArgValues sets[2];
  sets[0].channel = 0;
  sets[0].value = 1;
  sets[0].channel_bits = probe::double_bits(0.0);
  sets[0].value_bits = probe::double_bits(1.5);
  sets[0].single_bits = probe::single_bits(1.5f);
  sets[0].pointer = &kValue;
  sets[0].text = "0";
  sets[0].value_text = "1";
  sets[1] = sets[0];
  sets[1].channel = INT32_MIN;
  sets[1].channel_bits = probe::double_bits(-1.0);
  sets[1].text = "99";
  for (const ExportInfo& e : probe::kExports) {
    const void* f = symbol(e.name);
    if (f == nullptr) {
      ++g_group->skipped;
      continue;
    }
    const int removed = e.family == Family::Cdecl ? 0 : e.bytes_removed;
    for (const ArgValues& a : sets)
      for (uint16_t cw : kControlWords) {
        const ProbeCall c = probe::make_call(e, f, a, cw);
        ProbeResult r = {};
        probe_call(&c, &r);
        const std::string at = format("%s (channel %d, control word %04X)", e.name,
                                      a.channel, cw);
        check(r.bytes_removed == removed,
              format("%s: removed %d bytes, expected %d", at.c_str(), r.bytes_removed, removed));
        check(r.ebx == kProbeEbx && r.esi == kProbeEsi && r.edi == kProbeEdi &&
                  r.ebp == kProbeEbp,
              at + ": EBX, ESI, EDI or EBP changed");
        const uint32_t depth = probe::returns_real(e) ? 1 : 0;
        check(r.x87_depth == depth, format("%s: %u values left on the x87 stack, expected %u",
                                           at.c_str(), r.x87_depth, depth));
        check((r.control_word_after & 0xFFFF) == cw,
              format("%s: control word became %04X", at.c_str(), r.control_word_after & 0xFFFF));
        if (e.result != Result::Int && !probe::returns_real(e))
          check(r.eax != 0, at + ": null address");
      }
  }
}

// Every stdcall and cdecl forwarder, and the identification variants, give
// what their core operation gives and change the outputs as it does.
void check_forwarders() {
  set_distinct_outputs();
  for (const ExportInfo& e : probe::kExports) {
    if (e.form != Form::Forward && e.form != Form::Ident) continue;
    const ExportInfo* core = find(e.core_op);
    if (core == nullptr) continue;
    std::vector<ArgValues> calls;
    if (e.args == Args::None) {
      calls.push_back(ArgValues{});
    } else if (e.form == Form::Ident) {
      // The ignored argument: integers and doubles of every kind.
      for (int32_t i : {0, -1, INT32_MIN, INT32_MAX}) calls.push_back(channel_args(i));
      for (double d : {0.0, -0.0, 1e308, HUGE_VAL, std::nan("")}) {
        ArgValues a;
        a.channel_bits = probe::double_bits(d);
        calls.push_back(a);
      }
    } else {
      for (int32_t ch : kChannels) {
        ArgValues a = channel_args(ch);
        if (e.args == Args::IntInt)
          for (int32_t v : {1, 2, -1, 65536 + 300}) {
            a.value = v;
            calls.push_back(a);
          }
        else if (e.args == Args::IntDbl)
          for (double v : {2.5, -777.0, -0.0}) {
            a.value_bits = probe::double_bits(v);
            calls.push_back(a);
          }
        else
          calls.push_back(a);
      }
    }
    for (const ArgValues& a : calls) {
      const std::string what = format("%s(%d) against %s", e.name, a.channel, op_name(e.core_op));
      const ArgValues core_args = e.form == Form::Ident ? ArgValues{} : a;
      const bool writes = e.args == Args::IntInt || e.args == Args::IntDbl;
      if (writes) {
        // A write: the same result and the same outputs afterwards.
        compare_write(
            what, [&] { return invoke(*core, core_args); }, [&] { return invoke(e, a); },
            [](const Value& v) { return v; });
        continue;
      }
      settled_compare(
          what, [&] { return invoke(*core, core_args); }, [&] { return invoke(e, a); },
          [](const Value& v) { return v; });
    }
  }
}

// Argument sets of the all-double forms: channels that round in each
// direction, halfway cases and channels past 32 bits.
constexpr double kDoubleChannels[] = {0.0, 1.0, 2.5, 3.5, -0.5, 6.4, 6.6, 9.0,
                                      10.0, -1.0, 4294967297.0, 2147483648.0};

// The all-double forms: the channel conversion, the double core operations
// behind the analog names, integer results as doubles.
void check_all_double_forms() {
  set_distinct_outputs();
  for (const ExportInfo& e : probe::kExports) {
    if (e.form != Form::AllDouble) continue;
    const ExportInfo* core = find(e.core_op);
    for (double chd : kDoubleChannels) {
      ArgValues a;
      a.channel_bits = probe::double_bits(chd);
      ArgValues c = channel_args(channel_of(chd));
      if (e.args == Args::DblDbl) {
        const bool relay = e.core_op == CoreOp::sb;
        const double values[] = {0.0, 1.0, 1.4, 0.5, 1.5, -777.0};
        for (double v : values) {
          a.value_bits = probe::double_bits(v);
          c.value_bits = probe::double_bits(v);
          c.value = channel_of(v);
          const std::string what =
              format("%s(%g, %g) against %s(%d, %g)", e.name, chd, v, op_name(e.core_op), c.channel,
                     relay ? static_cast<double>(c.value) : v);
          compare_write(
              what, [&] { return invoke(*core, c); }, [&] { return invoke(e, a); },
              [](const Value& v) { return as_real(v); });
        }
        continue;
      }
      settled_compare(
          format("%s(%g) against %s(%d)", e.name, chd, op_name(e.core_op), c.channel),
          [&] { return invoke(*core, c); }, [&] { return invoke(e, a); },
          [](const Value& v) { return as_real(v); });
    }
  }
}

// The single forms: the constant of stdeas and ceas, and the double
// operations behind the others, narrowed.
void check_single_forms() {
  const Value constant = real_of_bits(
      joydrv::double_bits_from_single(0x429B8A3Du));  // the single nearest 77.77
  for (const ExportInfo& e : probe::kExports) {
    if (e.form != Form::Single) continue;
    for (int32_t ch : kChannels) {
      const std::string at = format("%s(%d)", e.name, ch);
      if (e.core_op == CoreOp::none) {
        const Value got = invoke(e, channel_args(ch));
        if (got.kind != Value::Missing)
          check(got == constant, at + ": got " + describe(got) + ", expected 77.77f");
        continue;
      }
      const ExportInfo* core = find(e.core_op);
      if (e.args == Args::IntSgl) {
        for (float f : {0.1f, 1.5f, -777.0f, 3e38f}) {
          ArgValues a = channel_args(ch);
          a.single_bits = probe::single_bits(f);
          ArgValues c = channel_args(ch);
          c.value_bits = probe::double_bits(f);
          const std::string what = format("%s(%d, %.9g)", e.name, ch, f);
          const Value got = compare_write(
              what, [&] { return invoke(*core, c); }, [&] { return invoke(e, a); },
              [](const Value& v) { return narrowed(v); });
          if (got.kind == Value::Missing) continue;
          if (ch == 0)
            check(got == real_of_single(f), what + ": the single did not come back unchanged");
        }
        continue;
      }
      ArgValues set = channel_args(0);
      set.value_bits = probe::double_bits(0.1);  // narrowing rounds it
      invoke("sad", set);
      settled_compare(
          at, [&] { return invoke(*core, channel_args(ch)); },
          [&] { return invoke(e, channel_args(ch)); },
          [](const Value& v) { return narrowed(v); });
    }
  }
}

// The pointer forms: the cell holds the core operation's result, one
// double cell and one single cell per thread, and psad reads its argument
// before it writes the cell.
void check_pointer_forms() {
  for (const ExportInfo& e : probe::kExports) {
    if (e.form != Form::Pointer || e.args != Args::Int) continue;
    const ExportInfo* core = find(e.core_op);
    const bool single = e.result == Result::SglCell;
    for (int32_t ch : kChannels)
      settled_compare(
          format("%s(%d) against %s", e.name, ch, op_name(e.core_op)),
          [&] { return invoke(*core, channel_args(ch)); },
          [&] { return cell_value(e, invoke(e, channel_args(ch))); },
          [single](const Value& v) { return single ? narrowed(v) : v; });
  }
  // One cell of each kind per thread: every form of a kind returns it.
  const Value pead = invoke("pead", channel_args(0));
  const Value pstdead = invoke("pstdead", channel_args(1));
  if (pead.kind != Value::Missing && pstdead.kind != Value::Missing)
    check(pead == pstdead, "pead and pstdead return different cells");
  const Value pstdeas = invoke("pstdeas", channel_args(0));
  const Value pceas = invoke("pceas", channel_args(1));
  if (pstdeas.kind != Value::Missing && pceas.kind != Value::Missing)
    check(pstdeas == pceas, "pstdeas and pceas return different cells");

  const ExportInfo* psad = find("psad");
  if (symbol("psad") == nullptr) return;
  for (int32_t ch : kChannels)
    for (double v : {2.5, -777.0, -0.0}) {
      ArgValues a = channel_args(ch);
      a.pointer = &v;
      ArgValues c = channel_args(ch);
      c.value_bits = probe::double_bits(v);
      set_distinct_outputs();
      const Value want = invoke("sad", c);
      const Outputs after_core = read_outputs();
      set_distinct_outputs();
      const Value got = cell_value(*psad, invoke(*psad, a));
      const std::string what = format("psad(%d, %g)", ch, v);
      check(got == want, what + ": got " + describe(got) + ", expected " + describe(want));
      check(read_outputs() == after_core, what + ": the outputs differ afterwards");
    }
  // Given the cell that pead filled, psad stores that reading.
  if (pead.kind == Value::Missing) return;
  const Value cell = invoke("pead", channel_args(2));
  const Value reading = cell_value(*find("pead"), cell);
  ArgValues a = channel_args(0);
  a.pointer = reinterpret_cast<const void*>(static_cast<uintptr_t>(cell.word));
  invoke(*psad, a);
  const Value stored = invoke("rsad", channel_args(0));
  check(stored == reading, "psad(0, pead(2)): stored " + describe(stored) + ", expected " +
                               describe(reading));
}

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

const char* shown(const char* text) { return text ? text : "(null)"; }

// The text forms: channel texts read as numbers, the all-double operation
// behind, results as number texts, names passed on unchanged, one text
// buffer per thread.
void check_text_forms() {
  int exported = 0;
  for (const ExportInfo& e : probe::kExports) {
    if (e.form != Form::Text) continue;
    if (symbol(e.name) == nullptr) {
      ++g_group->skipped;
      continue;
    }
    ++exported;
    const ExportInfo* core = find(e.core_op);
    for (const TextNumber& ch : kChannelTexts) {
      ArgValues c = channel_args(channel_of(ch.number));
      ArgValues a;
      a.text = ch.text;
      if (e.result == Result::Name) {
        const Value got = invoke(e, a);
        const Value want = invoke(*core, c);
        check(got == want, format("%s(\"%s\"): got ", e.name, shown(ch.text)) + describe(got) +
                               ", expected " + describe(want) + " as " + op_name(e.core_op) + " gives");
        continue;
      }
      if (e.args == Args::Txt) {
        settled_compare(
            format("%s(\"%s\")", e.name, shown(ch.text)), [&] { return invoke(*core, c); },
            [&] { return text_of(invoke(e, a)); },
            [](const Value& v) { return text_value(number_text(double_of(as_real(v)))); });
        continue;
      }
      for (const TextNumber& v : kValueTexts) {
        a.value_text = v.text;
        c.value_bits = probe::double_bits(v.number);
        c.value = channel_of(v.number);
        set_distinct_outputs();
        const Value want = text_value(number_text(double_of(as_real(invoke(*core, c)))));
        const Outputs after_core = read_outputs();
        set_distinct_outputs();
        const Value got = text_of(invoke(e, a));
        const std::string what = format("%s(\"%s\", \"%s\")", e.name, shown(ch.text), v.text);
        check(got == want, what + ": got " + describe(got) + ", expected " + describe(want));
        check(read_outputs() == after_core, what + ": the outputs differ afterwards");
      }
    }
  }
  if (!check(exported > 0, "no text form is exported")) return;
  // One buffer per thread: value forms return the same address, and a text
  // the driver returned may go straight back in as an argument.
  ArgValues a;
  a.text = "9";
  const Value first = invoke("stdeadstr", a);
  a.text = "0";
  a.value_text = "2.5";
  const Value second = invoke("csadstr", a);
  if (first.kind == Value::Address && second.kind == Value::Address)
    check(first == second, "stdeadstr and csadstr return different buffers");
  a.text = "7";
  const Value reply = invoke("ceadstr", a);
  if (reply.kind != Value::Address) return;
  a.text = "0";
  a.value_text = text_at(reply);
  const Value back = text_of(invoke("stdsadstr", a));
  check(back == text_value(number_text(777.0)),
        "stdsadstr(\"0\", its own buffer): got " + describe(back));
}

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

// The number texts the driver writes read back: each shows its value to 15
// digits, and reading it back gives a text identical to itself.
void check_number_texts() {
  const ExportInfo* set = find("stdsadstr");
  if (!check(symbol("stdsadstr") != nullptr, "stdsadstr is not exported")) return;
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
    const std::string t = text_of(invoke(*set, a)).text;
    const std::string what = format("the number text of %s, \"%s\"", in, t.c_str());
    if (!check(has_number_layout(t), what + ": not the 22-character layout")) continue;
    const double shown_value = std::strtod(t.c_str(), nullptr);
    // 15 significant digits are within half a unit of the 15th digit; the
    // subnormals have fewer digits of their own.
    const double tolerance = std::fabs(v) * 6e-15 + 5e-324;
    check(std::fabs(shown_value - v) <= tolerance,
          what + format(": shows %.17g", shown_value));
    std::string copy = t;
    a.value_text = copy.c_str();
    const std::string again = text_of(invoke(*set, a)).text;
    check(again == t, what + ": read back and written again it became \"" + again + "\"");
    const double stored = double_of(invoke("rsad", channel_args(0)));
    check(std::fabs(stored - shown_value) <= std::fabs(shown_value) * 4.5e-16 + 5e-324,
          what + format(": read back as %.17g", stored));
  }
}

// Every name query, in every form, gives the interface's name for the
// channel, by the same pointer as its core operation; all unknown channels
// share one empty name; the identification texts are one pointer each.
void check_names_across_forms() {
  const Value empty = invoke("nea", channel_args(7));
  for (const ExportInfo& e : probe::kExports) {
    if (e.result != Result::Name || e.core_op == CoreOp::titre || e.core_op == CoreOp::detail)
      continue;
    for (int32_t ch : kChannels) {
      ArgValues a = channel_args(ch);
      a.channel_bits = probe::double_bits(ch);
      const std::string text = format("%d", ch);
      a.text = text.c_str();
      const Value got = invoke(e, a);
      if (got.kind == Value::Missing) continue;
      const Value core = invoke(*find(e.core_op), channel_args(ch));
      const std::string at = format("%s(%d)", e.name, ch);
      check(got == core, at + ": not the pointer that " + op_name(e.core_op) + " gives");
      const char* want = expected_name(e.core_op, ch);
      check(text_of(got) == text_value(want),
            at + ": " + describe(text_of(got)) + ", expected \"" + want + "\"");
      if (*want == '\0') check(got == empty, at + ": not the shared empty name");
      if (e.core_op == CoreOp::nead)
        check(got == invoke("nea", channel_args(ch)), at + ": not what nea gives");
    }
  }
  for (CoreOp id : {CoreOp::titre, CoreOp::detail}) {
    const char* op = op_name(id);
    const Value core = invoke(*find(id), ArgValues{});
    const Value text = text_of(core);
    bool ascii = !text.text.empty();
    for (unsigned char c : text.text) ascii = ascii && c >= 32 && c < 127;
    check(ascii, format("%s: ", op) + describe(text) + " is not a non-empty ASCII text");
    for (const ExportInfo& e : probe::kExports) {
      if (e.core_op != id || e.form == Form::Core) continue;
      // The ignored argument, as an integer and as a double.
      const struct { int32_t i; double d; } ignored[] = {{0, 0.0}, {-1, -1.0},
                                                         {INT32_MAX, 1e300}};
      for (const auto& x : ignored) {
        ArgValues a = channel_args(x.i);
        a.channel_bits = probe::double_bits(x.d);
        const Value got = invoke(e, a);
        if (got.kind != Value::Missing)
          check(got == core, format("%s(%d / %g): not the pointer that %s gives", e.name,
                                    x.i, x.d, op));
      }
    }
  }
}

// Every form answers a channel that does not exist with its core
// operation's reply, in its own form, and leaves the outputs alone.
void check_out_of_range_replies() {
  static const double kValue = 2.5;
  set_distinct_outputs();
  const Outputs before = read_outputs();
  for (const ExportInfo& e : probe::kExports) {
    if (e.core_op == CoreOp::none || e.core_op == CoreOp::titre || e.core_op == CoreOp::detail) continue;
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
      Value got = invoke(e, a);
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
      check(got == want, format("%s(%d): got ", e.name, ch) + describe(got) + ", expected " +
                             describe(want));
    }
  }
  check(read_outputs() == before, "a write to a channel that does not exist changed an output");
}

// The remembered outputs: the integer memory keeps the low 16 bits, the
// double memory is apart from it, a relay is on for exactly 1.
void check_outputs() {
  struct Row {
    const char* what;
    const char* set;
    int32_t channel, value;
    double value_double;
    const char* get;
    int32_t get_channel;
    Value want;
  };
  const Row rows[] = {
      {"sa 300", "sa", 0, 300, 0, "rsa", 0, int_value(300)},
      {"sa -1 keeps 65535", "sa", 0, -1, 0, "rsa", 0, int_value(65535)},
      {"sa 65536 keeps 0", "sa", 0, 65536, 0, "rsa", 0, int_value(0)},
      {"sad 2.5", "sad", 0, 0, 2.5, "rsad", 0, real_value(2.5)},
      {"sad leaves rsa", "sad", 0, 0, -3.0, "rsa", 0, int_value(0)},
      {"sa leaves rsad", "sa", 0, 77, 0, "rsad", 0, real_value(-3.0)},
      {"sb 3 1 is on", "sb", 3, 1, 0, "rsb", 3, int_value(1)},
      {"sb 3 2 is off", "sb", 3, 2, 0, "rsb", 3, int_value(0)},
      {"sb 2 1 is on", "sb", 2, 1, 0, "rsb", 2, int_value(1)},
      {"sb 3 -1 is off", "sb", 3, -1, 0, "rsb", 3, int_value(0)},
      {"sb 3 leaves relay 2", "sb", 3, 1, 0, "rsb", 2, int_value(1)},
      {"sb 1 0 leaves relay 3", "sb", 1, 0, 0, "rsb", 3, int_value(1)},
  };
  for (const Row& r : rows) {
    ArgValues a = channel_args(r.channel);
    a.value = r.value;
    a.value_bits = probe::double_bits(r.value_double);
    const Value result = invoke(r.set, a);
    const Value passed = is(r.set, "sad") ? real_value(r.value_double) : int_value(r.value);
    check(result == passed, format("%s: %s returned ", r.what, r.set) + describe(result));
    const Value got = invoke(r.get, channel_args(r.get_channel));
    check(got == r.want, format("%s: %s(%d) gives ", r.what, r.get, r.get_channel) +
                             describe(got) + ", expected " + describe(r.want));
  }
}

// Prints a group's line and its first failures; returns whether it passed.
bool report(const Group& g) {
  const bool passed = g.failures.empty() && g.checks > 0;
  std::string note = format("%d checks", g.checks);
  if (g.skipped) note += format(", %d calls left out: not exported", g.skipped);
  std::printf("%-22s %-4s  %s\n", g.name, passed ? "ok" : "FAIL", note.c_str());
  if (g.checks == 0) std::printf("    nothing could be checked\n");
  for (size_t i = 0; i < g.failures.size() && i < kShownFailures; ++i)
    std::printf("    %s\n", g.failures[i].c_str());
  if (g.failures.size() > kShownFailures)
    std::printf("    ... and %u more\n",
                static_cast<unsigned>(g.failures.size() - kShownFailures));
  return passed;
}

}  // namespace

// Loads the driver named on the command line and runs every group.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: joycheck DRIVER.dll\n");
    return 2;
  }
  g_driver = LoadLibraryA(argv[1]);
  if (g_driver == nullptr) {
    std::fprintf(stderr, "joycheck: cannot load %s (error %lu)\n", argv[1], GetLastError());
    return 2;
  }
  std::printf("joycheck: %s\n", argv[1]);

  struct Step {
    Group group;
    void (*run)();
  };
  Step steps[] = {
      {Group("names"), check_names},
      {Group("conventions"), check_conventions},
      {Group("forwarders"), check_forwarders},
      {Group("all-double forms"), check_all_double_forms},
      {Group("single forms"), check_single_forms},
      {Group("pointer forms"), check_pointer_forms},
      {Group("text forms"), check_text_forms},
      {Group("number texts"), check_number_texts},
      {Group("names across forms"), check_names_across_forms},
      {Group("out-of-range replies"), check_out_of_range_replies},
      {Group("outputs"), check_outputs},
  };
  // Before anything writes them, the outputs must read zero.
  check_load_state(&steps[10].group);

  int passed = 0;
  const int total = static_cast<int>(sizeof steps / sizeof steps[0]);
  for (Step& s : steps) {
    g_group = &s.group;
    s.run();
    if (report(s.group)) ++passed;
  }
  std::printf("summary: %d of %d groups passed, %d failed\n", passed, total, total - passed);
  return passed == total ? 0 : 1;
}
