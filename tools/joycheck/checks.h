// The checker's groups of checks: what one group counts while it runs, and
// the functions that run each group against the driver it was given.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace joycheck {

// One group of checks as it runs: the driver under check, the checks made,
// the calls left out because the export is missing, and what failed.
struct Group {
  Group(HMODULE d, const char* n) : driver(d), name(n) {}
  HMODULE driver;
  const char* name;
  int checks = 0;
  int skipped = 0;
  std::vector<std::string> failures;
};

// Counts one check of the group and records it when it failed.
bool check(Group& g, bool ok, const std::string& what);

// Returns the driver's export of that name, or null.
const void* symbol(const Group& g, const char* name);

// The groups, one function each (the outputs have two: the state as loaded
// and the writes).
void check_names(Group& g);
void check_conventions(Group& g);
void check_forwarders(Group& g);
void check_all_double_forms(Group& g);
void check_single_forms(Group& g);
void check_pointer_forms(Group& g);
void check_text_forms(Group& g);
void check_number_texts(Group& g);
void check_names_across_forms(Group& g);
void check_out_of_range_replies(Group& g);
void check_load_state(Group& g);
void check_outputs(Group& g);

}  // namespace joycheck
