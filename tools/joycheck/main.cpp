// joycheck: checks that a driver DLL keeps this interface. Every export is
// looked up by name and called through the assembly probe exactly as a host
// of its convention calls it, so a broken export cannot upset the checker's
// own stack. One line per group of checks, the first failures of a group
// below its line, then a summary; the exit code is 1 when any group failed
// or could not run. A driver that lacks any name of the interface fails the
// names group, and the other groups, which call every export, are skipped.
//
//   joycheck DRIVER.dll    DRIVER.dll is a path, or a name in the current folder
//   joycheck --help
//
// Readings of a live or simulated joystick may move between two calls, so
// a form is compared with its core operation between two calls of the core
// operation that agree with each other.
#include <cstdio>
#include <cstring>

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

// A group of checks: its name, whether it needs every export of the
// interface to run, what it checks of the driver as loaded (before any
// group writes an output), and what it checks after.
struct GroupRow {
  const char* name;
  bool needs_every_export;
  void (*as_loaded)(Group&);  // null when the group has nothing to check there
  void (*run)(Group&);
};

constexpr GroupRow kGroups[] = {
    {"names", false, nullptr, check_names},
    {"conventions", true, nullptr, check_conventions},
    {"forwarders", true, nullptr, check_forwarders},
    {"all-double forms", true, nullptr, check_all_double_forms},
    {"single forms", true, nullptr, check_single_forms},
    {"pointer forms", true, nullptr, check_pointer_forms},
    {"text forms", true, nullptr, check_text_forms},
    {"number texts", true, nullptr, check_number_texts},
    {"names across forms", true, nullptr, check_names_across_forms},
    {"out-of-range replies", true, nullptr, check_out_of_range_replies},
    {"outputs", true, check_load_state, check_outputs},
};
constexpr int kGroupCount = sizeof kGroups / sizeof kGroups[0];

constexpr size_t kShownFailures = 8;

// Prints a group's line and its first failures; returns whether it passed.
bool report(const Group& g) {
  const bool passed = g.failures.empty() && g.checks > 0;
  std::string note = passed ? tools::format("%d checks", g.checks)
                            : tools::format("%u of %d checks failed",
                                            static_cast<unsigned>(g.failures.size()), g.checks);
  if (g.skipped) note += tools::format(", %d calls left out: not exported", g.skipped);
  std::printf("%-22s %-7s  %s\n", g.name, passed ? "ok" : "FAIL", note.c_str());
  if (g.checks == 0) std::printf("    nothing could be checked\n");
  for (size_t i = 0; i < g.failures.size() && i < kShownFailures; ++i)
    std::printf("    %s\n", g.failures[i].c_str());
  if (g.failures.size() > kShownFailures)
    std::printf("    ... and %u more\n",
                static_cast<unsigned>(g.failures.size() - kShownFailures));
  return passed;
}

// Prints the line of a group that did not run.
void report_skipped(const char* name) {
  std::printf("%-22s %-7s  not run: the driver lacks exports (see names)\n", name, "skipped");
}

const char kUsage[] =
    "usage: joycheck DRIVER.dll\n"
    "       joycheck --help\n"
    "Checks that a driver keeps this interface: every export called as a host\n"
    "of its convention calls it, one line per group of checks, then a summary.\n"
    "  DRIVER.dll  the driver to check: a path, or a file name in the current\n"
    "              folder (never one found elsewhere)\n"
    "  --help      show this help\n"
    "When a name of the interface is missing, the groups after names are skipped.\n"
    "Exit codes: 0 every group passed; 1 a group failed or was skipped;\n"
    "2 bad arguments, or the driver did not load.\n";

// Reads the command line: the driver to check, or --help. Returns "" or
// why the command line is refused.
std::string parse_arguments(int argc, char** argv, const char** driver, bool* help) {
  *driver = nullptr;
  *help = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0 ||
        std::strcmp(arg, "/?") == 0)
      *help = true;
    else if (arg[0] == '-')
      return tools::format("unknown option %s", arg);
    else if (*driver != nullptr)
      return tools::format("one driver at a time, not both %s and %s", *driver, arg);
    else
      *driver = arg;
  }
  if (!*help && *driver == nullptr) return "no driver named";
  return "";
}

}  // namespace
}  // namespace joycheck

// Loads the driver named on the command line and runs every group.
int main(int argc, char** argv) {
  using namespace joycheck;
  const char* path;
  bool help;
  const std::string refused = parse_arguments(argc, argv, &path, &help);
  if (!refused.empty()) {
    std::fprintf(stderr, "joycheck: %s (joycheck --help shows the usage)\n", refused.c_str());
    return 2;
  }
  if (help) {
    std::printf("%s", kUsage);
    return 0;
  }
  const tools::LoadedDriver loaded = tools::open_driver(path, "joycheck");
  if (loaded.module == nullptr) {
    std::fprintf(stderr, "joycheck: %s\n", loaded.error.c_str());
    return 2;
  }
  std::printf("joycheck: %s\n", loaded.path.c_str());
  const bool complete = tools::interface_gap(loaded.module).empty();

  std::vector<Group> groups;
  for (const GroupRow& row : kGroups) groups.emplace_back(loaded.module, row.name);
  auto runs = [complete](const GroupRow& row) { return complete || !row.needs_every_export; };
  // Step 1: the driver as loaded, before any group writes an output.
  for (int i = 0; i < kGroupCount; ++i)
    if (kGroups[i].as_loaded && runs(kGroups[i])) kGroups[i].as_loaded(groups[i]);
  // Step 2: every group in turn, reported as it ends.
  int passed = 0, skipped = 0;
  for (int i = 0; i < kGroupCount; ++i) {
    if (!runs(kGroups[i])) {
      report_skipped(kGroups[i].name);
      ++skipped;
      continue;
    }
    kGroups[i].run(groups[i]);
    if (report(groups[i])) ++passed;
  }
  std::string summary = tools::format("summary: %d of %d groups passed, %d failed", passed,
                                      kGroupCount, kGroupCount - passed - skipped);
  if (skipped) summary += tools::format(", %d skipped", skipped);
  std::printf("%s\n", summary.c_str());
  return passed == kGroupCount ? 0 : 1;
}
