// joycheck: checks that a driver DLL keeps this interface. Every export is
// looked up by name and called through the assembly probe exactly as a host
// of its convention calls it, so a broken export cannot upset the checker's
// own stack. One line per group of checks, the first failures of a group
// below its line, then a summary; the exit code is 1 when any group failed.
//
//   joycheck DRIVER.dll
//
// Readings of a live or simulated joystick may move between two calls, so
// a form is compared with its core operation between two calls of the core
// operation that agree with each other.
#include <cstdio>

#include "checks.h"
#include "tool_support.h"

namespace joycheck {

bool check(Group& g, bool ok, const std::string& what) {
  ++g.checks;
  if (!ok) g.failures.push_back(what);
  return ok;
}

const void* symbol(const Group& g, const char* name) {
  return tools::export_address(g.driver, name);
}

namespace {

// A group of checks: its name, what it checks of the driver as loaded
// (before any group writes an output), and what it checks after.
struct GroupRow {
  const char* name;
  void (*as_loaded)(Group&);  // null when the group has nothing to check there
  void (*run)(Group&);
};

constexpr GroupRow kGroups[] = {
    {"names", nullptr, check_names},
    {"conventions", nullptr, check_conventions},
    {"forwarders", nullptr, check_forwarders},
    {"all-double forms", nullptr, check_all_double_forms},
    {"single forms", nullptr, check_single_forms},
    {"pointer forms", nullptr, check_pointer_forms},
    {"text forms", nullptr, check_text_forms},
    {"number texts", nullptr, check_number_texts},
    {"names across forms", nullptr, check_names_across_forms},
    {"out-of-range replies", nullptr, check_out_of_range_replies},
    {"outputs", check_load_state, check_outputs},
};
constexpr int kGroupCount = sizeof kGroups / sizeof kGroups[0];

constexpr size_t kShownFailures = 8;

// Prints a group's line and its first failures; returns whether it passed.
bool report(const Group& g) {
  const bool passed = g.failures.empty() && g.checks > 0;
  std::string note = tools::format("%d checks", g.checks);
  if (g.skipped) note += tools::format(", %d calls left out: not exported", g.skipped);
  std::printf("%-22s %-4s  %s\n", g.name, passed ? "ok" : "FAIL", note.c_str());
  if (g.checks == 0) std::printf("    nothing could be checked\n");
  for (size_t i = 0; i < g.failures.size() && i < kShownFailures; ++i)
    std::printf("    %s\n", g.failures[i].c_str());
  if (g.failures.size() > kShownFailures)
    std::printf("    ... and %u more\n",
                static_cast<unsigned>(g.failures.size() - kShownFailures));
  return passed;
}

}  // namespace
}  // namespace joycheck

// Loads the driver named on the command line and runs every group.
int main(int argc, char** argv) {
  using namespace joycheck;
  if (argc != 2) {
    std::fprintf(stderr, "usage: joycheck DRIVER.dll\n");
    return 2;
  }
  const HMODULE driver = tools::load_driver("joycheck", argv[1]);
  if (driver == nullptr) return 2;
  std::printf("joycheck: %s\n", argv[1]);

  std::vector<Group> groups;
  for (const GroupRow& row : kGroups) groups.emplace_back(driver, row.name);
  // Step 1: the driver as loaded, before any group writes an output.
  for (int i = 0; i < kGroupCount; ++i)
    if (kGroups[i].as_loaded) kGroups[i].as_loaded(groups[i]);
  // Step 2: every group in turn, reported as it ends.
  int passed = 0;
  for (int i = 0; i < kGroupCount; ++i) {
    kGroups[i].run(groups[i]);
    if (report(groups[i])) ++passed;
  }
  std::printf("summary: %d of %d groups passed, %d failed\n", passed, kGroupCount,
              kGroupCount - passed);
  return passed == kGroupCount ? 0 : 1;
}
