// Every export of the 64-bit driver called through the Win64 probe exactly
// as a 64-bit host calls it, under MXCSR states of every kind (the four
// rounding modes, every exception masked or none, FTZ and DAZ) and x87
// control words the driver must ignore: the callee-saved registers, the
// stack pointer, MXCSR and the x87 control word and stack must be as the
// convention says, nothing may be raised, and the result must be what the
// default state gives, under the same rounding mode where it follows it.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "dll_fixture.h"
#include "export_calls_win64.h"

namespace {

using probe::ArgValues;
using joydrv::ExportInfo;
using joydrv::Form;
using joydrv::Result;

constexpr uint32_t kDefaultMxcsr = 0x1F80;  // all masked, to nearest
constexpr uint16_t kDefaultX87 = 0x027F;

// Builds an MXCSR value from its rounding control (0 to 3), its exception
// masks (all or none) and the FTZ and DAZ bits.
uint32_t mxcsr(int rounding, bool masked, bool ftz_daz) {
  return static_cast<uint32_t>(rounding) << 13 | (masked ? 0x1F80u : 0u) |
         (ftz_daz ? 0x8040u : 0u);
}

// Tells whether the export's result may follow the rounding mode: the
// channel conversion of the all-double and text forms and the narrowing of
// a double to single.
bool follows_rounding(const ExportInfo& e) {
  if (e.form == Form::AllDouble || e.form == Form::Text) return true;
  if (e.result == Result::SglCell) return true;
  return e.form == Form::Single && e.core_op == joydrv::CoreOp::rsad;
}

// Argument sets: channels inside and outside the range, values with
// fractions that round by the mode.
std::vector<ArgValues> argument_sets() {
  static const double kCellValue = 2.5;
  ArgValues a;
  a.channel = 0;
  a.value = 1;
  a.channel_bits = probe::double_bits(0.5);
  a.value_bits = probe::double_bits(0.1);
  a.single_bits = probe::single_bits(1.5f);
  a.pointer = &kCellValue;
  a.text = "2.5";
  a.value_text = "0.1";
  ArgValues b = a;
  b.channel = INT32_MIN;
  b.channel_bits = probe::double_bits(-1.5);
  b.text = "99";
  ArgValues c = a;
  c.channel = 3;
  c.channel_bits = probe::double_bits(6.6);
  c.value_bits = 0x7FF4000000000001ull;  // a signalling NaN
  c.text = "6.6";
  return {a, b, c};
}

// What a host sees of a call's result: the integer or address, the bits of
// a real, the text or cell an address points to.
std::string seen(const ExportInfo& e, const Probe64Result& r) {
  char line[96];
  const void* address = reinterpret_cast<const void*>(r.rax);
  switch (e.result) {
    case Result::Int:
      std::snprintf(line, sizeof line, "int %d", static_cast<int32_t>(r.rax));
      return line;
    case Result::Dbl:
      std::snprintf(line, sizeof line, "double %016llx", static_cast<unsigned long long>(r.xmm0));
      return line;
    case Result::Sgl:
      std::snprintf(line, sizeof line, "single %08x", static_cast<uint32_t>(r.xmm0));
      return line;
    case Result::Name:
      std::snprintf(line, sizeof line, "name %p", address);
      return line;
    case Result::DblCell:
    case Result::SglCell:
      if (address == nullptr) return "null cell";
      std::snprintf(line, sizeof line, "cell %016llx",
                    static_cast<unsigned long long>(
                        e.result == Result::DblCell ? t::bits_at(address)
                                                    : t::single_bits_at(address)));
      return line;
    case Result::NumText:
      return address == nullptr ? "null text" : std::string("text ") + static_cast<const char*>(address);
  }
  return "";
}

// Calls an export through the probe with the remembered outputs set alike
// before each call, so that results can be compared across states.
Probe64Result call(const ExportInfo& e, const ArgValues& a, uint32_t csr, uint16_t cw) {
  JOY_FN(sad)(0, 1234.5);
  JOY_FN(sa)(0, 4321);
  const Probe64Call c = probe::make_call64(e, dll::symbol(e.name), a, csr, cw);
  Probe64Result r = {};
  probe_call64(&c, &r);
  return r;
}

TEST(Win64Conventions, EveryExportKeepsTheConventionInEveryState) {
  FakeJoyState joystick = {};
  const uint32_t fields[7] = {0xFFFFFFFFu, 0x80000001u, 32767, 0, 255, 9000, 0x12345678u};
  std::memcpy(joystick.axes, fields, sizeof fields);
  joystick.buttons = 0x0255;
  dll::set_joystick(joystick);
  const std::vector<ArgValues> sets = argument_sets();
  int calls = 0;
  for (const ExportInfo& e : joydrv::kExports) {
    ASSERT_NE(dll::symbol(e.name), nullptr) << e.name;
    for (size_t s = 0; s < sets.size(); ++s) {
      for (int rounding = 0; rounding < 4; ++rounding) {
        const std::string reference =
            seen(e, call(e, sets[s], follows_rounding(e) ? mxcsr(rounding, true, false)
                                                         : kDefaultMxcsr,
                         kDefaultX87));
        for (bool masked : {true, false}) {
          for (bool ftz_daz : {false, true}) {
            for (uint16_t cw : {kDefaultX87, uint16_t{0x0C40}}) {  // chop, 24 bits, unmasked
              const uint32_t csr = mxcsr(rounding, masked, ftz_daz);
              char where[96];
              std::snprintf(where, sizeof where, "%s, set %zu, MXCSR %04x, x87 %04x", e.name, s,
                            csr, cw);
              const Probe64Result r = call(e, sets[s], csr, cw);
              ++calls;
              for (int i = 0; i < 8; ++i)
                EXPECT_EQ(r.gpr[i], kProbe64Gpr[i]) << where << ": callee-saved register " << i;
              for (int i = 0; i < 10; ++i)
                EXPECT_TRUE(r.xmm[i][0] == kProbe64Xmm[i] && r.xmm[i][1] == kProbe64Xmm[i])
                    << where << ": XMM" << i + 6 << " changed";
              EXPECT_EQ(r.rsp_moved, 0) << where;
              EXPECT_EQ(r.mxcsr_after, csr) << where << ": MXCSR changed or flags raised";
              EXPECT_EQ(r.x87_cw_after, cw) << where;
              EXPECT_EQ(x87_depth(r), 0u) << where;
              EXPECT_EQ(seen(e, r), reference) << where;
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(calls, joydrv::kExportCount * 3 * 4 * 8);
}

}  // namespace
