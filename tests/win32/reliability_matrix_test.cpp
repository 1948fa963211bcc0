// Every export of the shipped DLL with edge arguments, under every x87
// control word a host may run with: precision control 24, 53 or 64 bits,
// each of the four rounding modes, and the invalid, denormal, zero-divide,
// overflow and underflow exceptions all masked or all unmasked (precision
// stays masked, as in every real host). Each call must raise nothing, keep
// its convention, leave the control word and the thread's last error as it
// found them and give what the default state (53 bits, masked) gives. The channel conversion and the
// narrowing to single follow the rounding mode, so their reference is the
// default state under the same mode. Every text and double argument ends
// at the last byte of committed memory.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dll_fixture.h"
#include "probe_support.h"
#include "reliability_support.h"
#include "test_support.h"

namespace {

using probe::Args;
using probe::ExportInfo;
using probe::Family;
using probe::Form;
using probe::Result;

// ---------------------------------------------------------------------------
// Control words.

// Builds a control word from the precision and rounding fields and the
// exception masks; bit 6 is reserved and reads as set.
uint16_t control_word(int precision, int rounding, uint16_t masks) {
  return static_cast<uint16_t>(0x40 | masks | precision << 8 | rounding << 10);
}

constexpr uint16_t kAllMasked = 0x3F;
constexpr uint16_t kOnlyPrecisionMasked = 0x20;
constexpr int kPrecisions[] = {0, 2, 3};  // 24, 53 and 64 bits
const char* const kRoundings[] = {"nearest", "down", "up", "chop"};

// The default state under a rounding mode: 53 bits, everything masked.
uint16_t reference_word(int rounding) { return control_word(2, rounding, kAllMasked); }

// ---------------------------------------------------------------------------
// Edge arguments.

struct IntArg { const char* label; int32_t value; };
const IntArg kInts[] = {
    {"0", 0},   {"1", 1},   {"-1", -1},        {"2", 2},         {"3", 3},
    {"4", 4},   {"6", 6},   {"7", 7},          {"9", 9},         {"10", 10},
    {"65535", 65535},       {"65536", 65536},  {"INT_MAX", INT_MAX}, {"INT_MIN", INT_MIN}};

struct DoubleArg { const char* label; uint64_t bits; };
const DoubleArg kDoubles[] = {
    {"0", 0},
    {"-0", 0x8000000000000000ull},
    {"1", 0x3FF0000000000000ull},
    {"-1", 0xBFF0000000000000ull},
    {"2", 0x4000000000000000ull},
    {"3", 0x4008000000000000ull},
    {"4", 0x4010000000000000ull},
    {"6", 0x4018000000000000ull},
    {"7", 0x401C000000000000ull},
    {"9", 0x4022000000000000ull},
    {"10", 0x4024000000000000ull},
    {"0.5", 0x3FE0000000000000ull},
    {"1.5", 0x3FF8000000000000ull},
    {"2.5", 0x4004000000000000ull},
    {"-0.5", 0xBFE0000000000000ull},
    {"6.6", 0x401A666666666666ull},
    {"0.1", 0x3FB999999999999Aull},
    {"-777", 0xC088480000000000ull},
    {"INT_MAX", 0x41DFFFFFFFC00000ull},
    {"2^31", 0x41E0000000000000ull},
    {"INT_MIN", 0xC1E0000000000000ull},
    {"2^32+1", 0x41F0000000100000ull},
    {"-(2^32+1)", 0xC1F0000000100000ull},
    {"2^63-1024", 0x43DFFFFFFFFFFFFFull},
    {"2^63", 0x43E0000000000000ull},
    {"-2^63", 0xC3E0000000000000ull},
    {"1e300", 0x7E37E43C8800759Cull},
    {"largest double", 0x7FEFFFFFFFFFFFFFull},
    {"-largest double", 0xFFEFFFFFFFFFFFFFull},
    {"smallest normal", 0x0010000000000000ull},
    {"largest subnormal", 0x000FFFFFFFFFFFFFull},
    {"smallest subnormal", 0x0000000000000001ull},
    {"-smallest subnormal", 0x8000000000000001ull},
    {"+inf", 0x7FF0000000000000ull},
    {"-inf", 0xFFF0000000000000ull},
    {"quiet NaN", 0x7FF8000000000000ull},
    {"signalling NaN", 0x7FF4000000000001ull},
    {"-signalling NaN", 0xFFF0000000000001ull},
};

struct SingleArg { const char* label; uint32_t bits; };
const SingleArg kSingles[] = {
    {"0", 0},
    {"-0", 0x80000000u},
    {"1", 0x3F800000u},
    {"0.5", 0x3F000000u},
    {"2.5", 0x40200000u},
    {"-0.5", 0xBF000000u},
    {"0.1", 0x3DCCCCCDu},
    {"777", 0x44424000u},
    {"2^32", 0x4F800000u},
    {"2^63", 0x5F000000u},
    {"largest single", 0x7F7FFFFFu},
    {"-largest single", 0xFF7FFFFFu},
    {"smallest normal", 0x00800000u},
    {"largest subnormal", 0x007FFFFFu},
    {"smallest subnormal", 0x00000001u},
    {"+inf", 0x7F800000u},
    {"-inf", 0xFF800000u},
    {"quiet NaN", 0x7FC00000u},
    {"signalling NaN", 0x7FA00001u},
    {"-signalling NaN", 0xFF800001u},
};

// A text argument: its bytes, and whether a terminating zero follows them.
struct TextArg {
  std::string label;
  std::string bytes;
  bool terminated = true;
  bool null = false;
};

// Returns the text arguments: numbers and edges as texts, overlong texts,
// bytes outside the grammar, the empty text and a null pointer.
std::vector<TextArg> text_args() {
  std::vector<TextArg> rows;
  for (const char* t : {"0", "1", "-1", "3", "4", "6", "7", "9", "10", "2147483647",
                        "-2147483648", "0.5", "1.5", "2.5", "-0.5", "6.6", "4294967297",
                        "9223372036854775808", "-9223372036854775808", "Nan", "Inf",
                        "                  +Inf", "-Inf", "1.79769313486232E+308",
                        "1.7976931348623157e308", "1.8e308",
                        "4.94065645841247E-324", "2.2250738585072014e-308", "-0", "1e400",
                        "-1e400", "1e-99999", "1e-400", " 1.27996093750000E+002", "3,5", ""})
    rows.push_back({std::string("\"") + t + "\"", t});
  rows.push_back({"255 characters: 250 blanks, 12345", std::string(250, ' ') + "12345"});
  rows.push_back({"256 characters: 251 blanks, 12345", std::string(251, ' ') + "12345"});
  rows.push_back({"256 digits and no zero in reach", std::string(256, '1'), false});
  rows.push_back({"byte 128", "\x80"});
  rows.push_back({"3 then byte 255", "3\xFF"});
  rows.push_back({"two bytes of 192 and above", "\xC3\xA9"});
  rows.push_back({"null pointer", "", true, true});
  return rows;
}

// ---------------------------------------------------------------------------
// Arguments placed for calls.

// Every text and every double behind an address, each ending at the last
// byte before a page that may not be touched.
class PlacedArgs {
 public:
  PlacedArgs() : texts_(text_args()) {
    for (const TextArg& t : texts_) {
      if (t.null) {
        text_addresses_.push_back(nullptr);
        continue;
      }
      std::string bytes = t.bytes;
      if (t.terminated) bytes.push_back('\0');
      pages_.push_back(std::make_unique<rel::PageEnd>(bytes.data(), bytes.size()));
      text_addresses_.push_back(pages_.back()->data());
    }
    for (const DoubleArg& d : kDoubles) {
      pages_.push_back(std::make_unique<rel::PageEnd>(&d.bits, sizeof d.bits));
      double_addresses_.push_back(pages_.back()->data());
    }
  }
  const std::vector<TextArg>& texts() const { return texts_; }
  const char* text(size_t i) const { return text_addresses_[i]; }
  const char* double_at(size_t i) const { return double_addresses_[i]; }
  bool placed() const {
    for (const auto& p : pages_)
      if (p->data() == nullptr) return false;
    return true;
  }

 private:
  std::vector<TextArg> texts_;
  std::vector<std::unique_ptr<rel::PageEnd>> pages_;
  std::vector<const char*> text_addresses_;
  std::vector<const char*> double_addresses_;
};

// One call's arguments in registers and stack words, with their labels.
struct Combo {
  std::string label;
  uint32_t eax = 0, edx = 0;
  std::vector<uint32_t> stack;  // stack[0] lies next to the return address
};

// Returns an address as the stack word a host pushes.
uint32_t word(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// Lists every combination of edge arguments for the export's layout, laid
// out as a host of its family pushes them.
std::vector<Combo> combos_for(const ExportInfo& e, const PlacedArgs& placed) {
  std::vector<Combo> out;
  const bool reg = e.family == Family::Register;
  auto lo = [](uint64_t b) { return static_cast<uint32_t>(b); };
  auto hi = [](uint64_t b) { return static_cast<uint32_t>(b >> 32); };
  switch (e.args) {
    case Args::None:
      out.push_back({"no argument"});
      break;
    case Args::Int:
      for (const IntArg& c : kInts) {
        Combo k{c.label};
        if (reg) k.eax = static_cast<uint32_t>(c.value);
        else k.stack = {static_cast<uint32_t>(c.value)};
        out.push_back(k);
      }
      break;
    case Args::IntInt:
      for (const IntArg& c : kInts)
        for (const IntArg& v : kInts) {
          Combo k{std::string(c.label) + ", " + v.label};
          if (reg) {
            k.eax = static_cast<uint32_t>(c.value);
            k.edx = static_cast<uint32_t>(v.value);
          } else {
            k.stack = {static_cast<uint32_t>(c.value), static_cast<uint32_t>(v.value)};
          }
          out.push_back(k);
        }
      break;
    case Args::IntDbl:
      for (const IntArg& c : kInts)
        for (const DoubleArg& v : kDoubles) {
          Combo k{std::string(c.label) + ", " + v.label};
          if (reg) {
            k.eax = static_cast<uint32_t>(c.value);
            k.stack = {lo(v.bits), hi(v.bits)};
          } else {
            k.stack = {static_cast<uint32_t>(c.value), lo(v.bits), hi(v.bits)};
          }
          out.push_back(k);
        }
      break;
    case Args::Dbl:
      for (const DoubleArg& c : kDoubles) out.push_back({c.label, 0, 0, {lo(c.bits), hi(c.bits)}});
      break;
    case Args::DblDbl:
      // The register family pushes left to right: the value lies next to
      // the return address.
      for (const DoubleArg& c : kDoubles)
        for (const DoubleArg& v : kDoubles) {
          Combo k{std::string(c.label) + ", " + v.label};
          if (reg) k.stack = {lo(v.bits), hi(v.bits), lo(c.bits), hi(c.bits)};
          else k.stack = {lo(c.bits), hi(c.bits), lo(v.bits), hi(v.bits)};
          out.push_back(k);
        }
      break;
    case Args::IntPtr:
      for (const IntArg& c : kInts)
        for (size_t i = 0; i <= sizeof kDoubles / sizeof kDoubles[0]; ++i) {
          const bool null = i == sizeof kDoubles / sizeof kDoubles[0];
          const void* p = null ? nullptr : placed.double_at(i);
          Combo k{std::string(c.label) + ", address of " + (null ? "nothing (null)" : kDoubles[i].label)};
          if (reg) {
            k.eax = static_cast<uint32_t>(c.value);
            k.edx = word(p);
          } else {
            k.stack = {static_cast<uint32_t>(c.value), word(p)};
          }
          out.push_back(k);
        }
      break;
    case Args::IntSgl:
      for (const IntArg& c : kInts)
        for (const SingleArg& v : kSingles) {
          Combo k{std::string(c.label) + ", " + v.label};
          if (reg) {
            k.eax = static_cast<uint32_t>(c.value);
            k.stack = {v.bits};
          } else {
            k.stack = {static_cast<uint32_t>(c.value), v.bits};
          }
          out.push_back(k);
        }
      break;
    case Args::Txt:
      for (size_t i = 0; i < placed.texts().size(); ++i)
        out.push_back({placed.texts()[i].label, 0, 0, {word(placed.text(i))}});
      break;
    case Args::TxtTxt:
      for (size_t i = 0; i < placed.texts().size(); ++i)
        for (size_t j = 0; j < placed.texts().size(); ++j)
          out.push_back({placed.texts()[i].label + ", " + placed.texts()[j].label, 0, 0,
                         {word(placed.text(i)), word(placed.text(j))}});
      break;
  }
  return out;
}

// ---------------------------------------------------------------------------
// Calls and what they gave.

// Calls through the probe: not reentrant, so only this test's thread uses it.
ProbeResult probe(const void* function, const Combo& k, uint16_t cw) {
  ProbeCall c = {};
  c.function = function;
  c.eax = k.eax;
  c.edx = k.edx;
  c.stack_words = static_cast<uint32_t>(k.stack.size());
  for (size_t i = 0; i < k.stack.size(); ++i) c.stack[i] = k.stack[i];
  c.control_word = cw;
  ProbeResult r = {};
  probe_call(&c, &r);
  return r;
}

// Shows n bytes of memory as one hexadecimal number, most significant first.
std::string hex_bytes(const void* p, size_t n) {
  static const char kDigits[] = "0123456789abcdef";
  std::string s;
  const auto* b = static_cast<const unsigned char*>(p);
  for (size_t i = n; i-- > 0;) {
    s += kDigits[b[i] >> 4];
    s += kDigits[b[i] & 15];
  }
  return s;
}

// Describes a call's result by what the host sees: an integer, the 80-bit
// bits on the x87 stack, a library text by address and content, the content
// of a result cell, or a number text.
std::string result_of(const ExportInfo& e, const ProbeResult& r) {
  char line[160];
  const void* address = reinterpret_cast<const void*>(r.eax);
  switch (e.result) {
    case Result::Int:
      std::snprintf(line, sizeof line, "int %ld", static_cast<long>(static_cast<int32_t>(r.eax)));
      return line;
    case Result::Dbl:
    case Result::Sgl:
      if (r.x87_depth != 1) return "x87 depth " + std::to_string(r.x87_depth);
      return "real " + hex_bytes(r.st0, 10);
    case Result::Name:
      if (address == nullptr) return "null name";
      std::snprintf(line, sizeof line, "name %p \"%.100s\"", address,
                    static_cast<const char*>(address));
      return line;
    case Result::DblCell:
      if (address == nullptr) return "null cell";
      return "double cell " + hex_bytes(address, 8);
    case Result::SglCell:
      if (address == nullptr) return "null cell";
      return "single cell " + hex_bytes(address, 4);
    case Result::NumText:
      if (address == nullptr) return "null text";
      std::snprintf(line, sizeof line, "text \"%.40s\"", static_cast<const char*>(address));
      return line;
  }
  return "unknown result kind";
}

// The output memory an export writes, if any, named by its core operation.
enum class Writes { Nothing, AnalogDouble, AnalogInteger, Relays };

Writes writes_of(const ExportInfo& e) {
  if (e.core_op == joydrv::CoreOp::none) return Writes::Nothing;
  switch (joydrv::core_op(e.core_op).output) {
    case joydrv::OutputUse::WritesSad: return Writes::AnalogDouble;
    case joydrv::OutputUse::WritesSa: return Writes::AnalogInteger;
    case joydrv::OutputUse::WritesSb: return Writes::Relays;
    default: return Writes::Nothing;
  }
}

// Tells whether the result may follow the rounding mode: the channel
// conversion of the all-double and text forms (and of the sb value), and
// the narrowing of a remembered double or a reading to single. A widened
// single narrows back exactly, so stdsas and csas do not.
bool follows_rounding(const ExportInfo& e) {
  if (e.form == Form::AllDouble || e.form == Form::Text) return true;
  if (e.result == Result::SglCell) return true;
  return e.form == Form::Single && e.core_op == joydrv::CoreOp::rsad;
}

// Calls a core operation under the default state by name.
ProbeResult core_call(const char* name, uint32_t eax, uint32_t edx, std::vector<uint32_t> stack = {}) {
  Combo k;
  k.eax = eax;
  k.edx = edx;
  k.stack = std::move(stack);
  return probe(dll::symbol(name), k, reference_word(0));
}

// The outputs as the host last wrote them.
struct Outputs {
  uint64_t analog_double;
  int32_t analog_integer;
  int32_t relays[4];
};

// Writes every output through the core operations.
void write_outputs(const Outputs& o) {
  core_call("sad", 0, 0, {static_cast<uint32_t>(o.analog_double),
                          static_cast<uint32_t>(o.analog_double >> 32)});
  core_call("sa", 0, static_cast<uint32_t>(o.analog_integer));
  for (uint32_t relay = 0; relay < 4; ++relay)
    core_call("sb", relay, static_cast<uint32_t>(o.relays[relay]));
}

// Reads back the output an export writes, as the core operations give it.
std::string written(Writes w) {
  switch (w) {
    case Writes::Nothing:
      return "";
    case Writes::AnalogDouble:
      return " remembered real " + hex_bytes(core_call("rsad", 0, 0).st0, 10);
    case Writes::AnalogInteger:
      return " remembered int " + std::to_string(static_cast<int32_t>(core_call("rsa", 0, 0).eax));
    case Writes::Relays: {
      std::string s = " relays";
      for (uint32_t relay = 0; relay < 4; ++relay)
        s += " " + std::to_string(static_cast<int32_t>(core_call("rsb", relay, 0).eax));
      return s;
    }
  }
  return "";
}

// A writer starts every call from these outputs.
const Outputs kBeforeEachWrite = {0x400921FB54442D18ull, 0x1234, {1, 0, 1, 0}};

// Remembered outputs the read-backs are tried on: values exact in single,
// inexact ones that the narrowing rounds by mode, the overflow and
// underflow edges of single precision, signalling NaN, zero and infinity.
const Outputs kStoredOutputs[] = {
    {0x3FB999999999999Aull, 0, {0, 0, 0, 0}},          // 0.1; all relays off
    {0x416FFFFFFFE00000ull, 300, {1, 1, 1, 1}},        // 16777215.99609375
    {0x47EFFFFFEFFFFFFFull, 65535, {1, 0, 1, 0}},      // just below halfway to 2^128
    {0x47EFFFFFF0000000ull, 1, {0, 1, 0, 1}},          // halfway to 2^128
    {0x7FEFFFFFFFFFFFFFull, 0, {0, 0, 0, 0}},          // largest double
    {0x3698000000000000ull, 0, {0, 0, 0, 0}},          // 0.75 * 2^-149
    {0x0000000000000001ull, 0, {0, 0, 0, 0}},          // smallest subnormal
    {0x7FF4000000000001ull, 0, {0, 0, 0, 0}},          // signalling NaN
    {0x8000000000000000ull, 0, {0, 0, 0, 0}},          // -0
    {0xFFF0000000000000ull, 0, {0, 0, 0, 0}},          // -infinity
};

// Tells whether the export reads a remembered output back, so that its
// result depends on what was stored.
bool reads_back(const ExportInfo& e) {
  return e.core_op != joydrv::CoreOp::none && joydrv::reads_output(e.core_op);
}

// Each axis field needs 32 bits, so that a quotient rounded to 24 or 53
// bits would show; buttons 0, 9 and every second one between pressed.
FakeJoyState matrix_joystick() {
  FakeJoyState s = {};
  const uint32_t fields[7] = {0xFFFFFFFFu, 0x80000001u, 32767, 0, 255, 9000, 0x12345678u};
  std::memcpy(s.axes, fields, sizeof fields);
  s.buttons = 0x0255;
  return s;
}

// The host's last error, which no call may change.
constexpr DWORD kHostsLastError = 0x2A0C0DE5;

// Counts failed checks and reports the first few of them in full.
class Failures {
 public:
  ~Failures() { EXPECT_EQ(count_, 0) << count_ << " failed checks in " << calls << " calls"; }
  void add(const std::string& what) {
    if (++count_ <= 40) ADD_FAILURE() << what;
  }
  long calls = 0;
  long inputs = 0;

 private:
  long count_ = 0;
};

TEST(FloatingPointMatrix, EveryExportReturnsNormallyAndKeepsItsResultInEveryControlWord) {
  dll::set_joystick(matrix_joystick());
  const PlacedArgs placed;
  ASSERT_TRUE(placed.placed()) << "no pages for the arguments";
  rel::ExceptionWatch watch;
  Failures failures;
  char current[400];

  for (const ExportInfo& e : probe::kExports) {
    const void* f = dll::symbol(e.name);
    ASSERT_NE(f, nullptr) << e.name << " is not exported";
    const Writes writes = writes_of(e);
    const bool by_mode = follows_rounding(e);
    const int expected_removed = e.family == Family::Cdecl ? 0 : e.bytes_removed;
    const std::vector<Combo> combos = combos_for(e, placed);
    const size_t state_count = reads_back(e) ? sizeof kStoredOutputs / sizeof kStoredOutputs[0] : 1;

    for (size_t state = 0; state < state_count; ++state) {
      const std::string state_label =
          reads_back(e) ? " [stored state " + std::to_string(state) + "]" : "";
      if (reads_back(e)) write_outputs(kStoredOutputs[state]);
      for (const Combo& k : combos) {
        ++failures.inputs;
        std::snprintf(current, sizeof current, "%s(%s)%s", e.name, k.label.c_str(),
                      state_label.c_str());
        rel::g_current_call = current;
        // Runs the call from the same outputs each time and describes what
        // the host saw, with the output it wrote.
        DWORD last_error = 0;
        auto run = [&](uint16_t cw, ProbeResult* raw) {
          if (writes != Writes::Nothing) write_outputs(kBeforeEachWrite);
          SetLastError(kHostsLastError);
          *raw = probe(f, k, cw);
          last_error = GetLastError();
          return result_of(e, *raw) + written(writes);
        };
        std::string reference[4];
        for (int rc = 0; rc < (by_mode ? 4 : 1); ++rc) {
          ProbeResult raw;
          reference[rc] = run(reference_word(rc), &raw);
        }
        for (int precision : kPrecisions)
          for (int rc = 0; rc < 4; ++rc)
            for (uint16_t masks : {kAllMasked, kOnlyPrecisionMasked}) {
              const uint16_t cw = control_word(precision, rc, masks);
              const LONG faults_before = watch.fp_faults();
              ProbeResult r;
              const std::string got = run(cw, &r);
              ++failures.calls;
              char where[480];
              std::snprintf(where, sizeof where, "%s, cw %04x (%s):", current, cw, kRoundings[rc]);
              if (watch.fp_faults() != faults_before) failures.add(std::string(where) + " raised a floating-point exception");
              if ((r.control_word_after & 0xFFFF) != cw)
                failures.add(std::string(where) + " control word changed to " + hex_bytes(&r.control_word_after, 2));
              if ((r.status_after & 0x3F & ~cw) != 0)
                failures.add(std::string(where) + " left an unmasked exception pending, status " + hex_bytes(&r.status_after, 2));
              if (r.x87_depth != (probe::returns_real(e) ? 1u : 0u))
                failures.add(std::string(where) + " x87 depth " + std::to_string(r.x87_depth));
              if (r.bytes_removed != expected_removed)
                failures.add(std::string(where) + " removed " + std::to_string(r.bytes_removed) + " bytes");
              if (r.ebx != kProbeEbx || r.esi != kProbeEsi || r.edi != kProbeEdi || r.ebp != kProbeEbp)
                failures.add(std::string(where) + " changed a callee-saved register");
              if (last_error != kHostsLastError)
                failures.add(std::string(where) + " changed the thread's last error to " + std::to_string(last_error));
              const std::string& want = reference[by_mode ? rc : 0];
              if (got != want) failures.add(std::string(where) + " gave " + got + ", the default state " + want);
            }
      }
    }
  }
  rel::g_current_call = "(no driver call)";
  std::printf("floating-point matrix: %d exports, %ld inputs, 24 control words, %ld calls checked\n",
              probe::kExportCount, failures.inputs, failures.calls);
  RecordProperty("inputs", static_cast<int>(failures.inputs));
  RecordProperty("calls", static_cast<int>(failures.calls));
}

// Texts whose last byte is the last committed one: each is read up to its
// zero and no further, and never past 256 bytes when no zero comes. The
// channel texts end in 6, so only a complete reading names channel 6.
TEST(TextArguments, TextsEndingAtTheLastCommittedByteAreReadNoFurther) {
  struct Row {
    const char* label;
    bool terminated;
    std::string value;        // given to csadstr("0", value)
    const char* value_text;   // what csadstr writes: the value it read
    std::string channel;      // given to stdneadstr
    int channel_read;         // the channel whose name it must give
  };
  const std::string blanks_250(250, ' ');
  const Row rows[] = {
      {"short", true, "12", " 1.20000000000000E+001", "6", 6},
      {"empty", true, "", " 0.00000000000000E+000", "", 0},
      {"255 characters", true, blanks_250 + "12345", " 1.23450000000000E+004",
       blanks_250 + "    6", 6},
      {"256 characters", true, blanks_250 + " 12345", " 0.00000000000000E+000",
       blanks_250 + "     6", 0},
      {"256 bytes, no zero", false, blanks_250 + " 12345", " 0.00000000000000E+000",
       blanks_250 + "     6", 0},
      {"tiny", true, "1e-99999", " 0.00000000000000E+000", "6e-99999", 0},
      // An infinite channel names no channel: the empty name, as for 7.
      {"beyond the double range", true, "-1e400", "                  -Inf", "6e400", 7},
  };
  using CText2 = JOYDRV_CDECL const char* (*)(const char*, const char*);
  using StdText1 = JOYDRV_STDCALL const char* (*)(const char*);
  auto csadstr = dll::fn<CText2>("csadstr");
  auto stdneadstr = dll::fn<StdText1>("stdneadstr");
  auto nead = dll::fn<t::RegName>("nead");
  rel::ExceptionWatch watch;
  for (const Row& row : rows) {
    // The zero, when there is one, is the last committed byte.
    const size_t zero = row.terminated ? 1 : 0;
    const rel::PageEnd value(row.value.c_str(), row.value.size() + zero);
    const rel::PageEnd channel(row.channel.c_str(), row.channel.size() + zero);
    ASSERT_NE(value.data(), nullptr);
    ASSERT_NE(channel.data(), nullptr);
    rel::g_current_call = row.label;
    EXPECT_STREQ(csadstr("0", value.data()), row.value_text) << row.label;
    EXPECT_EQ(stdneadstr(channel.data()), nead(row.channel_read)) << row.label;
  }
  rel::g_current_call = "(no driver call)";
  EXPECT_EQ(watch.fp_faults(), 0);
}

}  // namespace
