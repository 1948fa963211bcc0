// Every export of the 64-bit driver with every edge argument of its layout
// (texts and doubles behind addresses ending at the last byte of committed
// memory), called through the Win64 probe exactly as a 64-bit host calls
// it, under MXCSR states of every kind (the four rounding modes, every
// exception masked or none, FTZ and DAZ) and x87 control words the driver
// must ignore: the callee-saved registers, the stack pointer, MXCSR, the x87
// control word and stack and the thread's last error must be as they were,
// nothing may be raised, and the result must be what the default state
// gives, under the same rounding mode where it follows it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "dll_fixture.h"
#include "edge_args.h"
#include "exception_watch.h"
#include "host_abi.h"

namespace {

using joydrv::ExportInfo;
using joydrv::Form;
using joydrv::Result;
using probe::ArgValues;

using host::kMxcsrDefault;
using host::kX87Default;

using host::mxcsr;

// Tells whether the export's result may follow the rounding mode: the
// channel conversion of the all-double and text forms and the narrowing of
// a double to single.
bool follows_rounding(const ExportInfo& e) {
  if (e.form == Form::AllDouble || e.form == Form::Text) return true;
  if (e.result == Result::SglCell) return true;
  return e.form == Form::Single && e.core_op == joydrv::CoreOp::rsad;
}

// What a host sees of a call's result: the integer or address, the bits of
// a real, the text or cell an address points to.
std::string seen(const ExportInfo& e, const Probe64Result& r) {
  char line[96];
  const void* address = reinterpret_cast<const void *>(r.rax);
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
                    static_cast<unsigned long long>(e.result == Result::DblCell
                                                        ? t::bits_at(address)
                                                        : t::single_bits_at(address)));
      return line;
    case Result::NumText:
      return address == nullptr ? "null text"
                                : std::string("text ") + static_cast<const char *>(address);
  }
  return "";
}

// Calls an export through the probe with the remembered outputs set alike
// before each call, so that results can be compared across states, and
// with the host's last error set; says whether the call kept it.
Probe64Result call(const ExportInfo& e, const ArgValues& a, const t::Outputs& o, uint32_t csr,
                   uint16_t cw, bool* kept_error = nullptr) {
  // On 64-bit Windows a double argument travels in an XMM register, which
  // keeps every pattern, a signalling NaN included.
  JOY_FN(sad)(0, t::dbl(o.analog_double));
  JOY_FN(sa)(0, o.analog_integer);
  for (int32_t relay = 0; relay < t::kRelays; ++relay) JOY_FN(sb)(relay, o.relays[relay]);
  const Probe64Call c = probe::make_call64(e, dll::symbol(e.name), a, csr, cw);
  Probe64Result r = {};
  SetLastError(t::kHostsLastError);
  probe_call64(&c, &r);
  if (kept_error != nullptr) *kept_error = GetLastError() == t::kHostsLastError;
  return r;
}

TEST(Win64Matrix, EveryExportWithEdgeArgumentsInEveryState) {
  rel::ExceptionWatch watch;
  const t::PlacedArgs placed;
  ASSERT_TRUE(placed.placed());
  dll::set_joystick(t::edge_joystick());
  long calls = 0, failures = 0;
  for (const ExportInfo& e : joydrv::kExports) {
    ASSERT_NE(dll::symbol(e.name), nullptr) << e.name;
    // A read-back is tried on every kind of stored output, the others on one.
    std::vector<t::Outputs> stored = {t::kBeforeEachWrite};
    if (t::reads_back(e)) stored = t::kStoredOutputs;
    for (const t::LabelledArgs& k : t::edge_combos(e.args, placed)) {
      for (const t::Outputs& o : stored) {
        for (int rounding = 0; rounding < 4; ++rounding) {
          const std::string reference =
              seen(e, call(e, k.args, o,
                           follows_rounding(e) ? mxcsr(rounding, true, false) : kMxcsrDefault,
                           kX87Default));
          for (bool masked : {true, false}) {
            for (bool ftz_daz : {false, true}) {
              for (uint16_t cw : {kX87Default, host::kX87Odd}) {
                const uint32_t csr = mxcsr(rounding, masked, ftz_daz);
                bool kept_error = false;
                const Probe64Result r = call(e, k.args, o, csr, cw, &kept_error);
                ++calls;
                // The convention, MXCSR's flags included: no flag raised.
                const host::FpState state = {csr, rounding, cw};
                const std::string broken =
                    host::convention_verdict(e, r, state, probe::StickyFlags::Kept).broken();
                std::string fault = broken.empty() ? "" : " " + broken + ";";
                if (!kept_error) fault += " last error changed;";
                const std::string got = seen(e, r);
                if (got != reference) fault += " gave " + got + ", expected " + reference + ";";
                if (!fault.empty() && ++failures <= 20)
                  ADD_FAILURE() << e.name << "(" << k.label << "), MXCSR " << std::hex << csr
                                << ", x87 " << cw << ":" << fault;
              }
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(watch.fp_faults(), 0) << "floating-point exceptions raised";
  std::printf(
      "%ld calls: every export x its edge arguments x 32 MXCSR and x87 "
      "states\n",
      calls);
}

}  // namespace
