// The groups about calling the exports at all: the names the driver
// exports, the calling conventions, and the forwarders of the core
// operations.
#include <cmath>

#include "model.h"
#include "tool_support.h"

namespace joycheck {

using tools::format;

// Every name of the interface resolves and no gap name does.
void check_names(Group& g) {
  int missing = 0;
  for (const ExportInfo& e : probe::kExports)
    if (!check(g, symbol(g, e.name) != nullptr, format("%s is not exported", e.name))) ++missing;
  for (const char* gap : probe::kGapNames)
    check(g, symbol(g, gap) == nullptr, format("%s is exported but must not be", gap));
  if (missing)
    g.failures.insert(g.failures.begin(),
                      format("%d of %d names missing", missing, probe::kExportCount));
}

// Every export keeps its convention: the bytes it removes, EBX ESI EDI EBP,
// one value on the x87 stack for a real result and none otherwise, the
// caller's control word, under three precision controls, with channels in
// and out of range.
void check_conventions(Group& g) {
  static const double kValue = 1.5;
  constexpr uint16_t kControlWords[] = {0x037F, 0x027F, 0x007F};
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
    const void* f = symbol(g, e.name);
    if (f == nullptr) {
      ++g.skipped;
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
