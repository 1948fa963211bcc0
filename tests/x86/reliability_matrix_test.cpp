// Every export of the shipped DLL with edge arguments, under every x87
// control word a host may run with: precision control 24, 53 or 64 bits,
// each of the four rounding modes, and the invalid, denormal, zero-divide,
// overflow and underflow exceptions all masked or all unmasked (precision
// stays masked, as in every real host). Each call must raise nothing, keep
// its convention, leave the control word and the thread's last error as it
// found them and give what the default state (53 bits, masked) gives. The
// channel conversion and the narrowing to single follow the rounding mode,
// so their reference is the default state under the same mode. Every text
// and double argument ends at the last byte of committed memory. The calls
// are laid out from the parameters of each export's layout (edge_args.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dll_fixture.h"
#include "edge_args.h"
#include "fp_state_loop.h"
#include "host_abi.h"
#include "core_calls.h"
#include "x86/probe_calls.h"

namespace {

using joydrv::ExportInfo;
using joydrv::Form;
using joydrv::OutputUse;
using joydrv::Result;

// Tells whether the result may follow the rounding mode: the channel
// conversion of the all-double and text forms (and of the sb value), and
// the narrowing of a remembered double or a reading to single. A widened
// single narrows back exactly, so stdsas and csas do not.
bool follows_rounding(const ExportInfo& e) {
  if (e.form == Form::AllDouble || e.form == Form::Text) return true;
  if (e.result == Result::SglCell) return true;
  return e.form == Form::Single && e.core_op == joydrv::CoreOp::rsad;
}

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
  dll::set_joystick(t::edge_joystick());
  const t::PlacedArgs placed;
  ASSERT_TRUE(placed.placed()) << "no pages for the arguments";
  const t::CoreCalls core(dll::module());
  ASSERT_TRUE(core.complete()) << "a core operation is not exported";
  Failures failures;
  char current[400];

  for (const ExportInfo& e : joydrv::kExports) {
    const void* f = dll::symbol(e.name);
    ASSERT_NE(f, nullptr) << e.name << " is not exported";
    const OutputUse writes = t::writes_of(e);
    const bool by_mode = follows_rounding(e);
    const std::vector<t::LabelledArgs> combos = t::edge_combos(e.args, placed);
    const size_t state_count = t::reads_back(e) ? t::kStoredOutputs.size() : 1;

    for (size_t state = 0; state < state_count; ++state) {
      const std::string state_label =
          t::reads_back(e) ? " [stored state " + std::to_string(state) + "]" : "";
      if (t::reads_back(e)) core.write(t::kStoredOutputs[state]);
      for (const t::LabelledArgs& k : combos) {
        ++failures.inputs;
        std::snprintf(current, sizeof current, "%s(%s)%s", e.name, k.label.c_str(),
                      state_label.c_str());
        rel::g_current_call = current;
        SCOPED_TRACE(current);
        // Runs the call from the same outputs each time and describes what
        // the host saw, with the output it wrote.
        DWORD last_error = 0;
        auto run = [&](uint16_t cw, ProbeResult* raw) {
          if (writes != OutputUse::None) core.write(t::kBeforeEachWrite);
          SetLastError(t::kHostsLastError);
          *raw = t::probe_row(e, f, k.args, cw);
          last_error = GetLastError();
          return t::result_of(e, *raw) + core.read(writes);
        };
        std::string reference[4];
        for (int rc = 0; rc < (by_mode ? 4 : 1); ++rc) {
          ProbeResult raw;
          reference[rc] = run(host::reference_word(rc), &raw);
        }
        t::for_each_fp_state(host::every_fp_state(), [&](const host::FpState& s) {
          ProbeResult r;
          const std::string got = run(s.cw, &r);
          ++failures.calls;
          // Names the call and the state, only once a check has failed.
          auto where = [&] { return std::string(current) + ", " + s.label() + ":"; };
          // The convention: the bytes removed, the callee-saved registers,
          // the x87 stack and control word.
          const std::string broken =
              host::convention_verdict(e, r, s, probe::StickyFlags::Kept).broken();
          if (!broken.empty()) failures.add(where() + " " + broken);
          if ((r.status_after & 0x3F & ~s.cw) != 0)
            failures.add(where() + " left an unmasked exception pending, status " + t::hex_bytes(&r.status_after, 2));
          if (last_error != t::kHostsLastError)
            failures.add(where() + " changed the thread's last error to " + std::to_string(last_error));
          const std::string& want = reference[by_mode ? s.rounding : 0];
          if (got != want) failures.add(where() + " gave " + got + ", the default state " + want);
        });
      }
    }
  }
  rel::g_current_call = "(no driver call)";
  std::printf("floating-point matrix: %d exports, %ld inputs, %u control words, %ld calls checked\n",
              joydrv::kExportCount, failures.inputs,
              static_cast<unsigned>(host::every_fp_state().size()), failures.calls);
  RecordProperty("inputs", static_cast<int>(failures.inputs));
  RecordProperty("calls", static_cast<int>(failures.calls));
}

// With the precision exception unmasked (control word 0x025F, as a host that
// wants to hear of every inexact result sets it), each inexact store the
// driver makes (the channel conversion of a double with a fraction, the
// narrowing of a double that single precision does not hold) raises the
// exception inside the export, and nothing is left pending for the host's
// next x87 instruction; a call that rounds nothing raises nothing. The
// default state's status word tells which calls round.
TEST(UnmaskedPrecision, AnInexactStoreRaisesInsideTheExportAndNowhereElse) {
  dll::set_joystick(t::edge_joystick());
  const t::PlacedArgs placed;
  ASSERT_TRUE(placed.placed()) << "no pages for the arguments";
  const t::CoreCalls core(dll::module());
  ASSERT_TRUE(core.complete()) << "a core operation is not exported";
  constexpr uint16_t kPrecisionUnmasked = host::control_word(host::kPc53, 0, host::kAllMasked & ~0x20);
  static_assert(kPrecisionUnmasked == 0x025F, "53 bits, to nearest, precision unmasked");
  const auto* base = reinterpret_cast<const char*>(dll::module());
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(
      base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const char* const end = base + nt->OptionalHeader.SizeOfImage;
  rel::ExceptionWatch watch;
  Failures failures;
  long inexact = 0;
  std::string raising;  // the exports that raised for some input
  char current[400];

  for (const ExportInfo& e : joydrv::kExports) {
    const void* f = dll::symbol(e.name);
    ASSERT_NE(f, nullptr) << e.name << " is not exported";
    const OutputUse writes = t::writes_of(e);
    const size_t state_count = t::reads_back(e) ? t::kStoredOutputs.size() : 1;
    long raised_here = 0;
    for (size_t state = 0; state < state_count; ++state) {
      for (const t::LabelledArgs& k : t::edge_combos(e.args, placed)) {
        ++failures.inputs;
        std::snprintf(current, sizeof current, "%s(%s) [stored state %u]", e.name, k.label.c_str(),
                      static_cast<unsigned>(state));
        rel::g_current_call = current;
        auto run = [&](uint16_t cw, ProbeResult* raw) {
          core.write(t::reads_back(e) ? t::kStoredOutputs[state] : t::kBeforeEachWrite);
          *raw = t::probe_row(e, f, k.args, cw);
          return t::result_of(e, *raw) + core.read(writes);
        };
        ProbeResult reference_raw, r;
        const std::string reference = run(host::kCw53, &reference_raw);
        const bool rounds = (reference_raw.status_after & 0x20) != 0;
        const long before = watch.fp_faults();
        const std::string got = run(kPrecisionUnmasked, &r);
        const long raised = watch.fp_faults() - before;
        const char* at = static_cast<const char*>(rel::ExceptionWatch::last_fp_address());
        ++failures.calls;
        inexact += rounds;
        raised_here += raised;
        if (raised != (rounds ? 1 : 0))
          failures.add(std::string(current) + ": raised " + std::to_string(raised) +
                       (rounds ? " exceptions for an inexact store" : " exceptions, rounding nothing"));
        else if (raised == 1 && (rel::ExceptionWatch::last_fp_code() != EXCEPTION_FLT_INEXACT_RESULT ||
                                 at < base || at >= end))
          failures.add(std::string(current) + ": the exception came outside the driver or was not inexact");
        // The watch masks every exception once it has counted one, so a
        // second inexact store of the call raises nothing more.
        if ((r.status_after & 0x3F & ~r.control_word_after) != 0)
          failures.add(std::string(current) + ": left the precision exception pending");
        if (got != reference) failures.add(std::string(current) + ": gave " + got + ", masked " + reference);
      }
    }
    if (raised_here != 0) raising += std::string(raising.empty() ? "" : " ") + e.name;
  }
  rel::g_current_call = "(no driver call)";
  std::printf("precision unmasked (cw 025f): %ld inputs, %ld with an inexact store, each raised inside "
              "the export; raising exports: %s\n",
              failures.inputs, inexact, raising.c_str());
  RecordProperty("inexact", static_cast<int>(inexact));
}

}  // namespace
