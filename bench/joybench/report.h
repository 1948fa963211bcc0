// The report: the run's heading, the tables printed row by row, and the
// tab-separated results file for the scripts that make the documentation's
// tables and plot.
#pragma once

#include <cstdio>
#include <string>

#include "measure.h"

namespace bench {

extern FILE* g_results;  // the tab-separated results file, or null
extern int g_worse;      // cases whose new ratio is worse than the baseline's beyond the spread

// Returns the processor's brand string.
std::string processor_name();

// Returns the Wine version, or "Windows" where the program runs natively.
std::string system_name();

// Returns the file name of a path.
const char* file_name(const char* path);

// Returns the date of the run, as 2026-12-22 (UTC).
std::string today();

// Prints a group's title and its column heads.
void print_heads(const Group& group);

// Returns what A adds to B in nanoseconds, from the median ratio, which
// pairs the two sides repetition by repetition, and B's median.
double added_ns(const Comparison& c);

// Tells whether a case met its target.
bool met(const Case& k, const Comparison& c);

// Prints one measured case as a row of its group's table.
void print_row(const Case& k, const Measurement& m);

}  // namespace bench
