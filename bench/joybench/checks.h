// The checks of a stand-in run: what is not about time; a failed one fails
// the run.
#pragma once

#include "modules.h"

namespace bench {

extern int g_failed_checks;

// Runs the checks on a driver: its texts, its queries, its allocations and its size.
void check_driver(const Driver& d);

}  // namespace bench
