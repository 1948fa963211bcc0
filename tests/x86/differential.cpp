// Compares two builds of the driver call by call: loaded side by side
// beside the joystick test double, each export of both is called through
// the probe with every edge argument combination of the reliability matrix
// under each of its 24 x87 control words, and everything a host sees must
// be the same bit for bit: the integer result, the x87 depth and top, the
// texts and cells by content, the bytes removed, the callee-saved
// registers, the control word and exception flags afterwards, the thread's
// last error, any floating-point fault, the joystick queries made and the
// outputs afterwards. Then the number texts: many doubles written as text
// through a text form and read back, and many texts read as numbers.
//
//   differential OLD.dll NEW.dll
//
// The two files need different names (copy the old one as joyold32.dll),
// or the loader would hand back the first for the second. Prints the calls
// compared and the mismatches; exits 1 on any mismatch, 2 when it cannot
// run. scripts/differential.sh builds an old revision and runs this.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bits.h"
#include "edge_args.h"
#include "exception_watch.h"
#include "fake_winmm.h"
#include "host_abi.h"
#include "core_calls.h"
#include "x86/probe_calls.h"

namespace {

using joydrv::ExportInfo;
using joydrv::kExportCount;
using joydrv::kExports;

// How many mismatches are shown in full.
constexpr long kShownMismatches = 20;

// One loaded driver: its exports by row and its core operations.
struct Driver {
  const char* path = nullptr;
  HMODULE module = nullptr;
  const void* functions[kExportCount] = {};
  t::CoreCalls core;
};

// The joystick test double both drivers imported.
struct Joystick {
  FakeJoySetFn set = nullptr;
  FakeJoyCountsFn counts = nullptr;
};

// The compared calls of one part of the run and their mismatches.
struct Tally {
  const char* part;
  long compared = 0;
  long mismatches = 0;
};
long g_shown = 0;

// Counts one compared call, and a mismatch when the two views differ; the
// first mismatches are shown in full.
void compare(Tally& tally, const std::string& call, const std::string& old_view,
             const std::string& new_view) {
  ++tally.compared;
  if (old_view == new_view) return;
  ++tally.mismatches;
  if (++g_shown <= kShownMismatches)
    std::printf("mismatch: %s\n  old: %s\n  new: %s\n", call.c_str(), old_view.c_str(),
                new_view.c_str());
}

// Calls one export of one driver from the given outputs and describes all
// that a host sees after it, the outputs included; addresses are left out,
// since the two drivers' texts and cells lie at different places.
std::string host_view(const Driver& d, const Joystick& joystick, rel::ExceptionWatch& watch,
                      const ExportInfo& e, const probe::ArgValues& a, uint16_t cw,
                      const t::Outputs& start) {
  d.core.write(start);
  FakeJoyCounts queries;
  joystick.counts(&queries, 1);
  const long faults = watch.fp_faults();
  SetLastError(t::kHostsLastError);
  const ProbeResult r = t::probe_row(e, d.functions[&e - kExports], a, cw);
  const DWORD last_error = GetLastError();
  const long raised = watch.fp_faults() - faults;
  joystick.counts(&queries, 1);
  char line[300];
  std::snprintf(line, sizeof line,
                " | depth %u removed %d saved %s cw %04x flags %02x error %lx faults %ld"
                " | queries %u/%u record %u/%u dirty %u |",
                r.x87_depth, r.bytes_removed,
                r.ebx == kProbeEbx && r.esi == kProbeEsi && r.edi == kProbeEdi && r.ebp == kProbeEbp
                    ? "yes"
                    : "no",
                r.control_word_after & 0xFFFF, r.status_after & 0x3F,
                static_cast<unsigned long>(last_error), raised, queries.extended, queries.basic,
                queries.last_size, queries.last_flags, queries.dirty_records);
  std::string view = t::result_of(e, r, t::Addresses::Hidden) + line + d.core.read_all();
  if (!joydrv::returns_real(e) && r.x87_depth > 0) view += " top " + t::hex_bytes(r.st0, 10);
  return view;
}

// Tells whether an export queries the joystick.
bool reads_joystick(const ExportInfo& e) {
  if (e.core_op == joydrv::CoreOp::none) return false;
  const joydrv::CoreOpInfo& op = joydrv::core_op(e.core_op);
  return op.result != joydrv::CoreResult::Name &&
         (op.channels == joydrv::ChannelKind::AnalogIn || op.channels == joydrv::ChannelKind::Button);
}

// Step 1: every export with every edge argument combination, from every
// stored state for a read-back, under every control word of the matrix;
// the exports that query the joystick once more with its query failing.
void compare_exports(const Driver (&d)[2], const Joystick& joystick, Tally& tally) {
  const t::PlacedArgs placed;
  if (!placed.placed()) {
    std::printf("no pages for the arguments\n");
    ++tally.mismatches;
    return;
  }
  FakeJoyState failing = t::edge_joystick();
  failing.fail = 1;
  const FakeJoyState joysticks[] = {t::edge_joystick(), failing};
  rel::ExceptionWatch watch;
  char current[400];
  for (const FakeJoyState& stick : joysticks) {
    joystick.set(&stick);
    for (const ExportInfo& e : kExports) {
      if (stick.fail && !reads_joystick(e)) continue;
      const std::vector<t::LabelledArgs> combos = t::edge_combos(e.args, placed);
      const std::vector<t::Outputs> starts =
          t::reads_back(e) ? t::kStoredOutputs : std::vector<t::Outputs>{t::kBeforeEachWrite};
      for (size_t state = 0; state < starts.size(); ++state)
        for (const t::LabelledArgs& k : combos)
          for (const host::FpState& s : host::every_fp_state()) {
            std::snprintf(current, sizeof current, "%s(%s) [outputs %u%s], %s", e.name,
                          k.label.c_str(), static_cast<unsigned>(state),
                          stick.fail ? ", failing joystick" : "", s.label().c_str());
            rel::g_current_call = current;
            const std::string old_view =
                host_view(d[0], joystick, watch, e, k.args, s.cw, starts[state]);
            const std::string new_view =
                host_view(d[1], joystick, watch, e, k.args, s.cw, starts[state]);
            compare(tally, current, old_view, new_view);
          }
    }
  }
  rel::g_current_call = "(no driver call)";
}

// A small fixed-seed generator (xorshift): the same numbers on every run.
uint64_t next_random(uint64_t& state) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

// Returns the doubles whose number texts are compared: the edge doubles
// and their neighbours, random bit patterns over all exponents and among
// the subnormals, k / 10^m, and the powers of ten with their neighbours.
std::vector<uint64_t> vector_doubles() {
  std::vector<uint64_t> out;
  for (const t::DoubleArg& d : t::kEdgeDoubles)
    for (uint64_t delta : {0ull, 1ull, ~0ull}) out.push_back(d.bits + delta);
  uint64_t seed = 0x6A6F79646966ull;
  for (int i = 0; i < 60000; ++i) out.push_back(next_random(seed));
  for (int i = 0; i < 6000; ++i) out.push_back(next_random(seed) & 0x800FFFFFFFFFFFFFull);
  for (int m = 0; m <= 22; ++m)
    for (int k = 1; k <= 999; k += (k < 100 ? 1 : 7)) {
      char text[40];
      std::snprintf(text, sizeof text, "%de-%d", k, m);
      out.push_back(t::bits(std::strtod(text, nullptr)));
    }
  for (int e = -330; e <= 310; ++e) {
    char text[40];
    std::snprintf(text, sizeof text, "1e%d", e);
    const uint64_t b = t::bits(std::strtod(text, nullptr));
    for (uint64_t delta : {0ull, 1ull, ~0ull}) out.push_back(b + delta);
  }
  return out;
}

// Returns a random text from the grammar of numbers and just outside it:
// blanks, a sign, digits with a point, an exponent, now and then a byte
// that does not belong, a comma, or a run of digits past 255 characters.
std::string random_text(uint64_t& seed) {
  static const char kOdd[] = "x,\t+-.eE \x80\xFF";
  std::string s;
  auto pick = [&](int n) { return static_cast<int>(next_random(seed) % static_cast<uint64_t>(n)); };
  s.append(static_cast<size_t>(pick(4) == 0 ? pick(12) : 0), ' ');
  if (pick(3) == 0) s += pick(2) ? '-' : '+';
  const int digits = pick(20) == 0 ? 240 + pick(30) : pick(22);
  for (int i = 0; i < digits; ++i) s += static_cast<char>('0' + pick(10));
  if (pick(2)) {
    s += '.';
    for (int i = pick(20); i > 0; --i) s += static_cast<char>('0' + pick(10));
  }
  if (pick(3) == 0) {
    s += pick(2) ? 'E' : 'e';
    if (pick(2)) s += pick(2) ? '-' : '+';
    for (int i = 1 + pick(pick(8) == 0 ? 6 : 3); i > 0; --i) s += static_cast<char>('0' + pick(10));
  }
  if (pick(12) == 0) s.insert(static_cast<size_t>(pick(static_cast<int>(s.size()) + 1)), 1, kOdd[pick(sizeof kOdd - 1)]);
  return s;
}

// Returns the texts read as numbers: the edge texts, the number texts of
// random doubles in several printf forms, and random texts.
std::vector<std::string> vector_texts() {
  std::vector<std::string> out;
  for (const t::TextArg& a : t::edge_texts())
    if (!a.null && a.terminated) out.push_back(a.bytes);
  uint64_t seed = 0x74657874ull;
  for (int i = 0; i < 20000; ++i) {
    const double x = t::dbl(next_random(seed));
    char text[64];
    static const char* const kForms[] = {"%.17g", "%.15E", "%.3f", "%g", "%.25e", "%a"};
    std::snprintf(text, sizeof text, kForms[i % 6], x);
    out.push_back(text);
  }
  for (int i = 0; i < 60000; ++i) out.push_back(random_text(seed));
  return out;
}

// The control words the number texts are compared under: the default
// state, 64 bits, and 24 bits rounding down and 64 bits chopping with the
// exceptions unmasked.
constexpr uint16_t kVectorWords[] = {
    host::kCw53, host::kCw64, host::control_word(host::kPc24, 1, host::kOnlyPrecisionMasked),
    host::control_word(host::kPc64, 3, host::kOnlyPrecisionMasked)};

// Calls a text form of one driver with its arguments and describes the
// number text or name it gave with the real the analog output holds then.
std::string text_view(const Driver& d, rel::ExceptionWatch& watch, const ExportInfo& e,
                      const char* channel, const char* value, uint16_t cw) {
  probe::ArgValues a;
  a.text = channel;
  a.value_text = value;
  const long faults = watch.fp_faults();
  const ProbeResult r = t::probe_row(e, d.functions[&e - kExports], a, cw);
  return t::result_of(e, r, t::Addresses::Hidden) + " faults " +
         std::to_string(watch.fp_faults() - faults) + d.core.read(joydrv::OutputUse::ReadsSad);
}

// Step 2: the number text of each double, through the value of csadstr
// given the double's shortest exact decimal, read back from the analog
// output, and the returned text given back once more; the joystick's
// readings through ceadstr.
void compare_double_texts(const Driver (&d)[2], const Joystick& joystick, Tally& tally) {
  const ExportInfo& csadstr = *joydrv::find_export("csadstr");
  const ExportInfo& ceadstr = *joydrv::find_export("ceadstr");
  rel::ExceptionWatch watch;
  for (const uint64_t b : vector_doubles()) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", t::dbl(b));
    for (uint16_t cw : kVectorWords) {
      std::string views[2];
      std::string again[2];
      for (int i = 0; i < 2; ++i) {
        views[i] = text_view(d[i], watch, csadstr, "0", text, cw);
        // The driver's own text, read back in.
        probe::ArgValues a;
        a.text = "0";
        a.value_text = text;
        const ProbeResult r = t::probe_row(csadstr, d[i].functions[&csadstr - kExports], a, cw);
        const std::string own = r.eax ? reinterpret_cast<const char*>(r.eax) : "";
        again[i] = text_view(d[i], watch, csadstr, "0", own.c_str(), cw);
      }
      char call[120];
      std::snprintf(call, sizeof call, "csadstr(\"0\", \"%s\") of bits %016llx, cw %04x", text,
                    static_cast<unsigned long long>(b), cw);
      compare(tally, call, views[0], views[1]);
      compare(tally, std::string(call) + ", its own text read back", again[0], again[1]);
    }
  }
  uint64_t seed = 0x6669656C64ull;
  for (int i = 0; i < 20000; ++i) {
    FakeJoyState s = t::edge_joystick();
    s.axes[0] = static_cast<uint32_t>(next_random(seed) >> (i % 32));
    joystick.set(&s);
    for (uint16_t cw : kVectorWords) {
      char call[80];
      std::snprintf(call, sizeof call, "ceadstr(\"0\") of field %lu, cw %04x",
                    static_cast<unsigned long>(s.axes[0]), cw);
      compare(tally, call, text_view(d[0], watch, ceadstr, "0", nullptr, cw),
              text_view(d[1], watch, ceadstr, "0", nullptr, cw));
    }
  }
}

// Step 3: texts read as numbers: as the value of csadstr, read back from
// the analog output, and as the channel of cneadstr.
void compare_text_numbers(const Driver (&d)[2], Tally& tally) {
  const ExportInfo& csadstr = *joydrv::find_export("csadstr");
  const ExportInfo& cneadstr = *joydrv::find_export("cneadstr");
  rel::ExceptionWatch watch;
  for (const std::string& text : vector_texts())
    for (uint16_t cw : kVectorWords) {
      char call[120];
      std::snprintf(call, sizeof call, "\"%.60s\"%s, cw %04x", text.c_str(),
                    text.size() > 60 ? "..." : "", cw);
      compare(tally, std::string("csadstr(\"0\", ") + call,
              text_view(d[0], watch, csadstr, "0", text.c_str(), cw),
              text_view(d[1], watch, csadstr, "0", text.c_str(), cw));
      compare(tally, std::string("cneadstr(") + call,
              text_view(d[0], watch, cneadstr, text.c_str(), nullptr, cw),
              text_view(d[1], watch, cneadstr, text.c_str(), nullptr, cw));
    }
}

// Loads a driver and looks up each export of the table; returns what went
// wrong, or an empty text.
std::string load(const char* path, Driver& d) {
  d.path = path;
  d.module = LoadLibraryA(path);
  if (d.module == nullptr)
    return std::string("cannot load ") + path + " (error " + std::to_string(GetLastError()) + ")";
  std::string missing;
  for (int i = 0; i < kExportCount; ++i) {
    d.functions[i] = reinterpret_cast<const void*>(GetProcAddress(d.module, kExports[i].name));
    if (d.functions[i] == nullptr) missing += std::string(" ") + kExports[i].name;
  }
  d.core = t::CoreCalls(d.module);
  if (!missing.empty()) return std::string(path) + " does not export" + missing;
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: differential OLD.dll NEW.dll\n");
    return 2;
  }
  Driver d[2];
  for (int i = 0; i < 2; ++i) {
    const std::string fault = load(argv[1 + i], d[i]);
    if (!fault.empty()) {
      std::fprintf(stderr, "%s\n", fault.c_str());
      return 2;
    }
  }
  if (d[0].module == d[1].module) {
    std::fprintf(stderr, "both paths gave the same module: copy the old DLL under another name\n");
    return 2;
  }
  HMODULE fake = GetModuleHandleA("winmm.dll");
  Joystick joystick;
  if (fake != nullptr) {
    joystick.set = reinterpret_cast<FakeJoySetFn>(
        reinterpret_cast<void*>(GetProcAddress(fake, "fakejoy_set")));
    joystick.counts = reinterpret_cast<FakeJoyCountsFn>(
        reinterpret_cast<void*>(GetProcAddress(fake, "fakejoy_counts")));
  }
  if (joystick.set == nullptr || joystick.counts == nullptr) {
    std::fprintf(stderr,
                 "the joystick test double is not loaded: run beside the fake winmm.dll with "
                 "WINEDLLOVERRIDES=winmm=n\n");
    return 2;
  }
  std::printf("differential: old %s, new %s\n", d[0].path, d[1].path);

  Tally tallies[] = {{"exports x edge arguments x 24 control words"},
                     {"number texts of doubles and readings"},
                     {"texts read as numbers and channels"}};
  const DWORD start = GetTickCount();
  compare_exports(d, joystick, tallies[0]);
  compare_double_texts(d, joystick, tallies[1]);
  compare_text_numbers(d, tallies[2]);
  long compared = 0, mismatches = 0;
  for (const Tally& t : tallies) {
    std::printf("%-46s %9ld calls compared, %ld mismatches\n", t.part, t.compared, t.mismatches);
    compared += t.compared;
    mismatches += t.mismatches;
  }
  std::printf("%-46s %9ld calls compared, %ld mismatches (%lu s)\n", "total", compared,
              mismatches, static_cast<unsigned long>((GetTickCount() - start) / 1000));
  return mismatches == 0 ? 0 : 1;
}
