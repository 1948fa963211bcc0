#include "values.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tool_support.h"

namespace joycheck {

using tools::format;

constexpr uint16_t kCw64 = 0x037F;  // all masked, nearest, 64-bit precision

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

namespace {

// Returns the 80-bit value as a long double.
long double long_double_of(const joydrv::abi::Ext80Bits& e) {
  long double x = 0;
  std::memcpy(&x, &e, 10);
  return x;
}

}  // namespace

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

Value as_real(const Value& v) {
  return v.kind == Value::Int ? real_of_bits(joydrv::double_bits_from_i32(
                                    static_cast<int32_t>(v.word)))
                              : v;
}

Value narrowed(const Value& v) {
  if (v.kind != Value::Real) return v;
  volatile float f = static_cast<float>(long_double_of(v.ext));
  return real_of_single(f);
}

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

Value invoke(Group& g, const ExportInfo& e, const ArgValues& a, ProbeResult* raw) {
  Value v;
  const void* f = symbol(g, e.name);
  if (f == nullptr) {
    ++g.skipped;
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

Value invoke(Group& g, const char* name, const ArgValues& a) {
  const ExportInfo* e = joydrv::find_export(name);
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

ArgValues channel_args(int32_t ch) {
  ArgValues a;
  a.channel = ch;
  return a;
}

}  // namespace joycheck
