// The groups about calling the exports at all: the names the driver
// exports, the calling conventions, and the forwarders of the core
// operations.
#include <cmath>

#include "model.h"
#include "tool_support.h"

#if defined(__x86_64__)
#include "export_calls_win64.h"
#else
#include "export_calls.h"
#endif

namespace joycheck {

using tools::format;

// Every name of the interface resolves and no gap name does.
void check_names(Group& g) {
  for (const ExportInfo& e : probe::kExports)
    check(g, symbol(g, e.name) != nullptr, format("%s is not exported", e.name));
  for (const char* gap : probe::kGapNames)
    check(g, symbol(g, gap) == nullptr, format("%s is exported but must not be", gap));
  const std::string missing = tools::interface_gap(g.driver);
  if (!missing.empty()) g.failures.insert(g.failures.begin(), missing);
}

namespace {

// The argument sets of the conventions group: channels in and out of range.
std::vector<ArgValues> convention_args() {
  static const double kValue = 1.5;
  ArgValues a;
  a.channel = 0;
  a.value = 1;
  a.channel_bits = probe::double_bits(0.0);
  a.value_bits = probe::double_bits(1.5);
  a.single_bits = probe::single_bits(1.5f);
  a.pointer = &kValue;
  a.text = "0";
  a.value_text = "1";
  ArgValues b = a;
  b.channel = INT32_MIN;
  b.channel_bits = probe::double_bits(-1.0);
  b.text = "99";
  return {a, b};
}

#if defined(__x86_64__)
// Checks that one export keeps the Win64 convention: RBX, RBP, RDI, RSI,
// R12 to R15 and XMM6 to XMM15 kept, RSP back where it was, MXCSR's control
// bits and the x87 control word unchanged and the x87 stack empty (MXCSR's
// sticky flags are left out: the platform's joystick query may set them),
// under MXCSR with every exception masked (rounding to nearest and down)
// and with none masked; and that it has unwind data, through which an
// exception raised inside it can unwind.
void check_convention(Group& g, const ExportInfo& e, const void* f) {
  constexpr uint32_t kMxcsrs[] = {0x1F80, 0x3F80, 0x0000};
  DWORD64 image = 0;
  check(g, RtlLookupFunctionEntry(reinterpret_cast<DWORD64>(f), &image, nullptr) != nullptr,
        format("%s: no unwind data", e.name));
  for (const ArgValues& a : convention_args())
    for (uint32_t csr : kMxcsrs) {
      const Probe64Call c = probe::make_call64(e, f, a, csr);
      Probe64Result r = {};
      probe_call64(&c, &r);
      const std::string at = format("%s (channel %d, MXCSR %04X)", e.name, a.channel, csr);
      bool kept = true;
      for (int i = 0; i < 8; ++i) kept = kept && r.gpr[i] == kProbe64Gpr[i];
      check(g, kept, at + ": RBX, RBP, RDI, RSI or R12 to R15 changed");
      kept = true;
      for (int i = 0; i < 10; ++i)
        kept = kept && r.xmm[i][0] == kProbe64Xmm[i] && r.xmm[i][1] == kProbe64Xmm[i];
      check(g, kept, at + ": XMM6 to XMM15 changed");
      check(g, r.rsp_moved == 0, format("%s: RSP moved by %lld", at.c_str(),
                                        static_cast<long long>(r.rsp_moved)));
      constexpr uint32_t kControlBits = 0xFFC0;
      check(g, (r.mxcsr_after & kControlBits) == csr,
            format("%s: MXCSR became %04X", at.c_str(), r.mxcsr_after));
      check(g, r.x87_cw_after == 0x027F,
            format("%s: x87 control word became %04X", at.c_str(), r.x87_cw_after));
      check(g, x87_depth(r) == 0, at + ": values left on the x87 stack");
      if (joydrv::returns_address(e)) check(g, r.rax != 0, at + ": null address");
    }
}
#else
// Checks that one export keeps its convention: the bytes it removes, EBX
// ESI EDI EBP, one value on the x87 stack for a real result and none
// otherwise, the caller's control word, under three precision controls.
void check_convention(Group& g, const ExportInfo& e, const void* f) {
  constexpr uint16_t kControlWords[] = {0x037F, 0x027F, 0x007F};
  const int removed = e.family == Family::Cdecl ? 0 : e.bytes_removed;
  for (const ArgValues& a : convention_args())
    for (uint16_t cw : kControlWords) {
      const ProbeCall c = probe::make_call(e, f, a, cw);
      ProbeResult r = {};
      probe_call(&c, &r);
      const std::string at = format("%s (channel %d, control word %04X)", e.name,
                                    a.channel, cw);
      check(g, r.bytes_removed == removed,
            format("%s: removed %d bytes, expected %d", at.c_str(), r.bytes_removed, removed));
      check(g, r.ebx == kProbeEbx && r.esi == kProbeEsi && r.edi == kProbeEdi &&
                   r.ebp == kProbeEbp,
            at + ": EBX, ESI, EDI or EBP changed");
      const uint32_t depth = probe::returns_real(e) ? 1 : 0;
      check(g, r.x87_depth == depth,
            format("%s: %u values left on the x87 stack, expected %u", at.c_str(),
                   r.x87_depth, depth));
      check(g, (r.control_word_after & 0xFFFF) == cw,
            format("%s: control word became %04X", at.c_str(), r.control_word_after & 0xFFFF));
      if (joydrv::returns_address(e)) check(g, r.eax != 0, at + ": null address");
    }
}
#endif

}  // namespace

// Every export keeps the convention of the ABI joycheck is built for, with
// channels in and out of range.
void check_conventions(Group& g) {
  for (const ExportInfo& e : probe::kExports) {
    const void* f = symbol(g, e.name);
    if (f == nullptr) {
      ++g.skipped;
      continue;
    }
    check_convention(g, e, f);
  }
}

namespace {

// Returns the calls a forwarder or identification variant is tried with.
std::vector<ArgValues> forwarder_calls(const ExportInfo& e) {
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
  return calls;
}

}  // namespace

// Every stdcall and cdecl forwarder, and the identification variants, give
// what their core operation gives and change the outputs as it does.
void check_forwarders(Group& g) {
  set_distinct_outputs(g);
  for (const ExportInfo& e : probe::kExports) {
    if (e.form != Form::Forward && e.form != Form::Ident) continue;
    for (const ArgValues& a : forwarder_calls(e)) {
      const std::string what = format("%s(%d) against %s", e.name, a.channel, op_name(e.core_op));
      const ArgValues core_args = e.form == Form::Ident ? ArgValues{} : a;
      const auto core = [&] { return invoke(g, e.core_op, core_args); };
      const auto form = [&] { return invoke(g, e, a); };
      // A write: the same result and the same outputs afterwards.
      if (joydrv::writes_output(e.core_op))
        compare_write(g, what, core, form, same);
      else
        settled_compare(g, what, core, form, same);
    }
  }
}

}  // namespace joycheck
