// The groups about calling the exports at all: the names the driver
// exports, the calling conventions, and the forwarders of the core
// operations.
#include <cmath>

#include "host_abi.h"
#include "model.h"
#include "tool_support.h"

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

// Checks that one export keeps the convention of the build's ABI (the
// ABI's one verdict, each of its parts one check) in each of the ABI's
// convention states, with channels in and out of range, and that an
// address result is not null; and that it has what the ABI needs of it
// beyond the call (check_beyond_call in tools/abi/<abi>/convention.h).
void check_convention(Group& g, const ExportInfo& e, const void* f) {
  host::check_beyond_call(e, f, [&](bool ok, const char* words) {
    check(g, ok, format("%s: %s", e.name, words));
  });
  for (const ArgValues& a : convention_args())
    for (const host::FpState& s : host::convention_states()) {
      const host::Result r = host::call(host::make_call(e, f, a, s));
      const std::string at =
          format("%s (channel %d, %s)", e.name, a.channel, host::state_words(s).c_str());
      // The platform's joystick query may set MXCSR's sticky flags.
      const probe::Verdict v = host::convention_verdict(e, r, s, probe::StickyFlags::Ignored);
      for (int i = 0; i < v.count; ++i) check(g, v.parts[i].kept, at + ": " + v.parts[i].broken);
      if (joydrv::returns_address(e)) check(g, host::result_word(r) != 0, at + ": null address");
    }
}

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
