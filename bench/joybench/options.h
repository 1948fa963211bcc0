// joybench's command line: the settings of a run.
#pragma once

namespace bench {

struct Options {
  const char* dll = "joydrv32.dll";
  const char* baseline = nullptr;  // a second driver, measured beside the first
  int repetitions = 11;
  double sample_ms = 4.0;
  bool smoke = false;
  const char* only = nullptr;  // runs only the tables whose title holds this
  bool platform = false;       // the platform run: Wine's own winmm, the reads only
  const char* results = nullptr;  // the tab-separated results file
};
extern Options g_options;

// Reads the command line into g_options; false on a word it does not know.
bool parse_options(int argc, char** argv);

}  // namespace bench
