// abi_results: calls every export of a driver with every edge argument of
// its layout under the four rounding modes, exactly as a host of the ABI it
// is built for calls it (through that ABI's probe), and writes one line per
// call with what the host saw, in a form that is the same for both ABIs:
// integers, the bits of real results as doubles, texts and cells by their
// content, and the remembered outputs after every write. The 32-bit and the
// 64-bit build of this program, run on joydrv32.dll and joydrv64.dll, must
// write the same lines (tests/cross_abi.cmake compares them).
//
//   abi_results DRIVER.dll OUT.txt
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "dll_fixture.h"
#include "edge_args.h"
#include "exports/export_types.h"
#include "host_abi.h"

namespace {

using joydrv::ExportInfo;
using joydrv::Result;

// What a call handed back: the integer or address register, and the real
// result as the bits of a double (a single widened exactly).
struct Seen {
  uint64_t word = 0;
  uint64_t real_bits = 0;
  uint32_t depth = 0;  // values left on the x87 stack, beyond a real result
};

// Calls as the ABI's host does in its default state under this rounding
// mode (every exception masked; on 32-bit x86 at 53 bits).
Seen call_abi(const ExportInfo& e, const void* f, const probe::ArgValues& a, int rounding) {
  const host::Result r = host::call(host::make_call(e, f, a, host::reference_state(rounding)));
  Seen s;
  s.word = host::result_word(r);
  if (joydrv::returns_real(e)) s.real_bits = host::real_bits(e, r);
  s.depth = host::extra_x87_depth(e, r);
  return s;
}

// Describes a call's result by content, the same for both ABIs.
std::string describe(const ExportInfo& e, const Seen& s) {
  char line[160];
  const void* address = reinterpret_cast<const void*>(static_cast<uintptr_t>(s.word));
  switch (e.result) {
    case Result::Int:
      std::snprintf(line, sizeof line, "int %d", static_cast<int32_t>(s.word));
      break;
    case Result::Dbl:
    case Result::Sgl:
      std::snprintf(line, sizeof line, "real %016llx", static_cast<unsigned long long>(s.real_bits));
      break;
    case Result::Name:
    case Result::NumText: {
      if (address == nullptr) return "null text";
      // The detail text names the driver's own pointer size, the one answer
      // meant to differ: it is written with the size left out.
      std::string text(static_cast<const char*>(address));
      const std::string own = "pilote " + std::to_string(sizeof(void*) * 8) + " bits";
      if (text.compare(0, own.size(), own) == 0) text.replace(0, own.size(), "pilote N bits");
      std::snprintf(line, sizeof line, "text \"%.60s\"", text.c_str());
      break;
    }
    case Result::DblCell:
      if (address == nullptr) return "null cell";
      std::snprintf(line, sizeof line, "cell %016llx",
                    static_cast<unsigned long long>(t::bits_at(address)));
      break;
    case Result::SglCell:
      if (address == nullptr) return "null cell";
      std::snprintf(line, sizeof line, "cell %08x", t::single_bits_at(address));
      break;
  }
  std::string text = line;
  if (s.depth != 0) text += " x87 depth " + std::to_string(s.depth);
  return text;
}

// The core operations that set and read back the remembered outputs, called
// as the ABI's host calls them.
void write_outputs(const t::Outputs& o) {
  probe::ArgValues a;
  a.value_bits = o.analog_double;
  call_abi(joydrv::core_export(joydrv::CoreOp::sad), dll::symbol("sad"), a, 0);
  JOY_FN(csa)(0, o.analog_integer);
  for (int32_t relay = 0; relay < t::kRelays; ++relay) JOY_FN(csb)(relay, o.relays[relay]);
}

std::string read_outputs() {
  probe::ArgValues a;
  const Seen rsad = call_abi(joydrv::core_export(joydrv::CoreOp::rsad), dll::symbol("rsad"), a, 0);
  std::string s = "outputs " + describe(joydrv::core_export(joydrv::CoreOp::rsad), rsad) + " " +
                  std::to_string(JOY_FN(crsa)(0));
  for (int32_t relay = 0; relay < t::kRelays; ++relay) s += " " + std::to_string(JOY_FN(crsb)(relay));
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: abi_results DRIVER.dll OUT.txt\n");
    return 2;
  }
  const std::string fault = dll::load(argv[1]);
  if (!fault.empty()) {
    std::fprintf(stderr, "%s\n", fault.c_str());
    return 2;
  }
  FILE* out = std::fopen(argv[2], "w");
  if (out == nullptr) {
    std::fprintf(stderr, "abi_results: cannot write %s\n", argv[2]);
    return 2;
  }
  const t::PlacedArgs placed;
  if (!placed.placed()) {
    std::fprintf(stderr, "abi_results: cannot place the arguments at page ends\n");
    return 2;
  }
  dll::set_joystick(t::edge_joystick());
  long calls = 0;
  for (const ExportInfo& e : joydrv::kExports) {
    const void* f = dll::symbol(e.name);
    if (f == nullptr) {
      std::fprintf(out, "%s not exported\n", e.name);
      continue;
    }
    const bool writes = t::writes_of(e) != joydrv::OutputUse::None;
    for (const t::LabelledArgs& c : t::edge_combos(e.args, placed)) {
      for (int rounding = 0; rounding < 4; ++rounding) {
        write_outputs(t::kBeforeEachWrite);
        const std::string seen = describe(e, call_abi(e, f, c.args, rounding));
        std::fprintf(out, "%s(%s) rounding %d: %s%s%s\n", e.name, c.label.c_str(), rounding,
                     seen.c_str(), writes ? "; " : "", writes ? read_outputs().c_str() : "");
        ++calls;
      }
    }
  }
  std::fclose(out);
  std::printf("abi_results: %ld calls of %s written to %s\n", calls, argv[1], argv[2]);
  return 0;
}
