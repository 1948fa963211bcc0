/*
 * Walks the arguments once and overwrites the defaults in g_options, so a repeated option takes
 * its last value. Text values are kept as pointers into argv, not copied.
 */
#include "options.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

Options g_options;

bool parse_options(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that needs a value but comes last matches no branch and ends in the usage message.
    const bool has_value = i + 1 < argc;
    if (arg == "--smoke") {
      g_options.smoke = true;
    } else if (arg == "--dll" && has_value) {
      g_options.dll = argv[++i];
    } else if (arg == "--baseline" && has_value) {
      g_options.baseline = argv[++i];
    } else if (arg == "--platform") {
      g_options.platform = true;
    } else if (arg == "--results" && has_value) {
      g_options.results = argv[++i];
    } else if (arg == "--only" && has_value) {
      g_options.only = argv[++i];
    } else if (arg == "--repetitions" && has_value) {
      // Text that is not a number reads as 0 and is raised to 1.
      g_options.repetitions = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--sample-ms" && has_value) {
      g_options.sample_ms = std::max(0.01, std::atof(argv[++i]));
    } else {
      std::fprintf(stderr,
                   "usage: joybench [--dll PATH] [--baseline PATH] [--platform] "
                   "[--repetitions N] [--sample-ms MS] [--only TITLE-WORD] [--results FILE] "
                   "[--smoke]\n");
      // Settings read before the unknown word stay in g_options.
      return false;
    }
  }
  return true;
}

}  // namespace bench
