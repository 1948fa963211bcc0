/*
 * Calls the driver's exports and turns what comes back into a Value that can be compared and
 * printed. The overloads of invoke that take a name or an operation find the table entry and hand
 * it to the one that looks up the symbol and makes the call. A pointer result stays a bare address
 * until text_of or cell_value reads what it points to. Expected values are built in the same
 * representation, so one equality operator serves both sides.
 */
#include "values.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host_abi.h"
#include "tool_support.h"

namespace joycheck {

using tools::format;

using host::kNoReal;

// Only the field that belongs to the kind counts. By their bits 0.0 and -0.0 differ, while two
// NaNs with the same bits are equal.
bool operator==(const Value& a, const Value& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case Value::Missing: return true;
    case Value::Int:
    case Value::Address: return a.word == b.word;
    case Value::Real: return a.real_bits == b.real_bits;
    case Value::Text: return a.text == b.text;
  }
  return false;
}
bool operator!=(const Value& a, const Value& b) { return !(a == b); }

std::string describe(const Value& v) {
  switch (v.kind) {
    case Value::Missing: return "(not exported)";
    case Value::Int: return format("%d", static_cast<int32_t>(v.word));
    case Value::Address:
      return format("address %0*llX", static_cast<int>(2 * sizeof(void*)),
                    static_cast<unsigned long long>(v.word));
    case Value::Real:
      // The marker is itself a bit pattern, so it is tested before the bits are printed as a
      // number.
      if (v.real_bits == kNoReal) return "(no real result)";
      return format("%.17g [%016llX]", double_of(v),
                    static_cast<unsigned long long>(v.real_bits));
    case Value::Text: return quoted(v.text.c_str());
  }
  return "";
}

std::string quoted(const char* text) {
  if (text == nullptr) return "NULL";
  std::string out = "\"";
  // Read as unsigned, bytes from 0x80 up are not mistaken for control characters and pass
  // unchanged.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    switch (*p) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default:
        if (*p < 0x20 || *p == 0x7F)
          out += format("\\x%02X", *p);
        else
          out += static_cast<char>(*p);
    }
  }
  return out + "\"";
}

Value int_value(int32_t i) {
  Value v;
  v.kind = Value::Int;
  // Zero-extends, as invoke does for an Int result: -1 is stored as 0xFFFFFFFF.
  v.word = static_cast<uint32_t>(i);
  return v;
}
Value real_of_bits(uint64_t bits) {
  Value v;
  v.kind = Value::Real;
  v.real_bits = bits;
  return v;
}
Value real_value(double d) { return real_of_bits(joydrv::bits_of(d)); }
Value real_of_single(float f) {
  return real_of_bits(joydrv::double_bits_from_single(joydrv::bits_of(f)));
}
Value text_value(const std::string& t) {
  Value v;
  v.kind = Value::Text;
  v.text = t;
  return v;
}

double double_of(const Value& v) {
  double d;
  std::memcpy(&d, &v.real_bits, 8);
  return d;
}

Value as_real(const Value& v) {
  return v.kind == Value::Int ? real_of_bits(joydrv::double_bits_from_i32(
                                    static_cast<int32_t>(v.word)))
                              : v;
}

Value narrowed(const Value& v) {
  if (v.kind != Value::Real) return v;
  // volatile keeps the compiler from folding the conversion, so it runs under the rounding mode in
  // force.
  volatile double d = double_of(v);
  const float f = static_cast<float>(d);
  return real_of_single(f);
}

// Every result is 22 characters wide. The exponent is rebuilt because printf may give it only two
// digits: 1234.5 prints as 1.23450000000000E+03 and becomes " 1.23450000000000E+003".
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

Value invoke(Group& g, const ExportInfo& e, const ArgValues& a) {
  Value v;
  const void* f = symbol(g, e.name);
  if (f == nullptr) {
    ++g.skipped;
    return v;
  }
  // In the host's default state: every exception masked, to nearest.
  const host::Result r = host::call(host::make_call(e, f, a));
  const uint64_t word = host::result_word(r);
  const uint64_t real_bits = host::real_bits(e, r);
  if (probe::returns_real(e)) return real_of_bits(real_bits);
  v.kind = e.result == Result::Int ? Value::Int : Value::Address;
  // An Int keeps only the low 32 bits, so the upper half of a wider result cannot make equal
  // integers differ.
  v.word = e.result == Result::Int ? static_cast<uint32_t>(word) : word;
  return v;
}

Value invoke(Group& g, const char* name, const ArgValues& a) {
  const ExportInfo* e = joydrv::find_export(name);
  // A name that is not in the table also gives Missing, but does not add to g.skipped.
  return e ? invoke(g, *e, a) : Value{};
}

Value invoke(Group& g, CoreOp op, const ArgValues& a) {
  return invoke(g, joydrv::core_export(op), a);
}

const char* text_at(const Value& address) {
  return reinterpret_cast<const char*>(static_cast<uintptr_t>(address.word));
}

Value text_of(const Value& address) {
  if (address.kind != Value::Address) return address;
  if (address.word == 0) return text_value("(null)");
  return text_value(text_at(address));
}

Value cell_value(const ExportInfo& e, const Value& address) {
  // Missing and null results pass through unchanged, so nothing is read from them.
  if (address.kind != Value::Address || address.word == 0) return address;
  const void* p = reinterpret_cast<const void*>(static_cast<uintptr_t>(address.word));
  // The export's result type sets how much is read: 4 bytes for SglCell, otherwise 8. Both end as
  // the bits of a double.
  if (e.result == Result::SglCell) {
    float f;
    std::memcpy(&f, p, 4);
    return real_of_single(f);
  }
  uint64_t bits;
  std::memcpy(&bits, p, 8);
  return real_of_bits(bits);
}

ArgValues channel_args(int32_t ch) {
  ArgValues a;
  a.channel = ch;
  return a;
}

}  // namespace joycheck
