// joybench: what the driver's calls cost, each as the ratio of two things
// measured in the same run. For every case the two loops run in turn, A then
// B and B then A on alternate repetitions, each for a calibrated number of
// iterations; the table shows the median of the per-repetition ratios, so a
// slow moment of a shared machine falls on one repetition and not on one
// side. The C runtime is the system's msvcrt.dll, and the conversions are
// the driver's own sources linked in.
//
// A run has one joystick. The stand-in run (the default) goes beside the
// instant double (winmm.dll, loaded in place of the platform's with
// WINEDLLOVERRIDES=winmm=n): its near-free queries show the driver's own
// cost in nanoseconds, and it measures everything else too. The platform
// run (--platform) goes against the platform's own winmm, which the driver
// and the host's direct call then share: it measures only the reads, against
// the same query called as a host calls it, with their target.
//
// With --baseline a second driver is measured in the same run: every case
// that calls a driver runs its four loops (A and B of each driver) in turn,
// the order reversed on alternate repetitions, and the table shows the two
// ratios side by side with their quotient and the spread of each.
//
//   joybench [--dll PATH] [--baseline PATH] [--platform] [--repetitions N]
//            [--sample-ms MS] [--only TITLE-WORD] [--results FILE] [--smoke]
//
// --results writes every figure of the run, tab-separated, for the scripts
// that make the tables and the plot of the documentation.
//
// --smoke runs every case of its run for a few iterations and one
// repetition: it shows that the program, the driver and the joystick work
// together and, beside the double, checks that each read makes one query
// and that no per-call allocation happens; it times nothing that it judges.
// The exit code is 0 unless such a check fails.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "cases.h"
#include "checks.h"
#include "loops.h"
#include "measure.h"
#include "modules.h"
#include "options.h"
#include "report.h"
#include "value_sets.h"

using namespace bench;

namespace {

// Prints the run's heading, and writes it as the first lines of the results.
void print_heading() {
  const char* run = g_options.platform ? "platform" : "stand-in";
  std::printf("joybench: %s, %s; %s run, %d repetitions of about %.1f ms per side%s\n",
              processor_name().c_str(), system_name().c_str(), run,
              g_options.smoke ? 1 : g_options.repetitions, g_options.sample_ms,
              g_options.smoke ? " (smoke run: nothing here is a measurement)" : "");
  if (g_results)
    std::fprintf(g_results,
                 "# joybench results, tab-separated: run KIND PROCESSOR SYSTEM REPETITIONS "
                 "SAMPLE-MS DRIVER BITS DATE; check KEY ok|FAILED VALUE; figure KEY VALUE; case "
                 "TABLE A B A-ns B-ns A/B first-quartile third-quartile target; exponent E "
                 "A-ns B-ns A/B first-quartile third-quartile\n"
                 "run\t%s\t%s\t%s\t%d\t%.1f\t%s\t%d\t%s\n",
                 run, processor_name().c_str(), system_name().c_str(),
                 g_options.smoke ? 1 : g_options.repetitions, g_options.sample_ms,
                 file_name(g_drivers[0].path), static_cast<int>(8 * sizeof(void*)),
                 today().c_str());
  if (g_driver_count == 2)
    std::printf("new: %s; baseline: %s. +-%% is half the interquartile range of the "
                "per-repetition values, as a share of their median\n",
                g_drivers[0].path, g_drivers[1].path);
}

// Measures and prints every selected case of the table; returns how many
// missed their target.
int run_cases() {
  const Group* group = nullptr;
  int missed = 0;
  for (const Case& k : kCases) {
    if (!selected(*k.group)) continue;
    if (group != k.group) print_heads(*(group = k.group));
    g_set = k.values ? &(g_sets.*k.values) : nullptr;
    const Measurement m = measure(k);
    print_row(k, m);
    missed += k.target > 0 && !met(k, m.by_driver[0]);
  }
  return missed;
}

// A delay planted in the floor's ead, of busy work sized to about 2 ns by
// timing it alone, must show in full in the loop that stores each result;
// the loop that sums them is shown beside it.
void run_planted_delay() {
  const auto plant =
      reinterpret_cast<void(__cdecl*)(int32_t)>(need(g_floor, "joyfloor.dll", "floorplant"));
  const Case alone = {&kPlantedDelay, kBusy, kBusy};
  plant(0);
  const double none_ns = measure(alone).by_driver[0].a_ns;
  plant(256);
  const double step_ns = (measure(alone).by_driver[0].a_ns - none_ns) / 256;
  const int32_t steps = step_ns > 0 ? std::max(1, static_cast<int32_t>(2.0 / step_ns + 0.5)) : 1;
  plant(steps);
  const double planted_ns = steps * step_ns;
  std::printf("\n%s: %d rounds of busy work, %.2f ns timed alone\n", kPlantedDelay.title, steps,
              planted_ns);
  print_heads(kPlantedDelay);
  const Case stored = {&kPlantedDelay, kPlanted, kUnplanted};
  const Case summed = {&kPlantedDelay, kPlantedSummed, kUnplantedSummed};
  const Measurement m = measure(stored);
  print_row(stored, m);
  print_row(summed, measure(summed));
  plant(0);
  const double shown_ns = added_ns(m.by_driver[0]);
  if (g_results) std::fprintf(g_results, "figure\tplanted_ns\t%.3f\n", planted_ns);
  // In the read the busy work waits for the field and the result for it:
  // the read may show its latency beyond its cost alone, and the next
  // call may overlap part of it. A figure, not a check: it is for reading.
  std::printf("planted: %.2f ns of busy work timed alone, %.2f ns shown by the read loop\n",
              planted_ns, shown_ns);
  if (g_results) std::fprintf(g_results, "figure\tplanted_shown_ns\t%.3f\n", shown_ns);
}

// The number text's work grows with the decimal exponent: the integer
// part takes one division by ten per digit, a value below one one
// multiplication by ten per leading zero.
void run_by_exponent() {
  std::printf("\n%s\n  %9s %16s %14s %7s\n", kByExponent.title, "exponent",
              "CHAINEDENOMBRE ns", "_snprintf ns", "A/B");
  for (int e : bench::kExponents) {
    const ValueSet set = bench::exponent_set(e);
    g_set = &set;
    const Comparison c = measure({&kByExponent, kWriteNumber, kSnprintf}).by_driver[0];
    std::printf("  %9d %16.1f %14.1f %7.3f\n", e, c.a_ns, c.b_ns, c.ratio.median);
    if (g_results)
      std::fprintf(g_results, "exponent\t%d\t%.3f\t%.3f\t%.4f\t%.4f\t%.4f\n", e, c.a_ns,
                   c.b_ns, c.ratio.median, c.ratio.low, c.ratio.high);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!parse_options(argc, argv)) return 2;
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  g_ticks_per_second = static_cast<double>(frequency.QuadPart);
  load_modules();
  g_sets = bench::make_value_sets();
  // The platform's first query sets up its joystick layer, which takes far
  // longer than any later one: it is made here, before any timing.
  if (g_options.platform)
    g_sink = g_sink + kFieldShift.loop(function_of(kFieldShift, g_drivers[0]), 1);
  // One core for the whole run: a move to another core between the two
  // sides of a ratio would weigh on one side only.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
  SetThreadAffinityMask(GetCurrentThread(), DWORD_PTR{1} << (GetCurrentProcessorNumber() % 32));

  if (g_options.results && (g_results = std::fopen(g_options.results, "wb")) == nullptr) {
    std::fprintf(stderr, "joybench: cannot write %s\n", g_options.results);
    return 2;
  }
  print_heading();
  // The checks need the double's counters and readings: the stand-in run
  // makes them.
  if (!g_options.platform)
    for (int d = 0; d < g_driver_count; ++d) check_driver(g_drivers[d]);

  const int missed = run_cases();

  if (selected(kPlantedDelay)) run_planted_delay();
  if (selected(kByExponent)) run_by_exponent();

  if (!g_options.smoke) {
    std::printf("\ntargets: %d of the rows above missed theirs\n", missed);
    if (g_driver_count == 2)
      std::printf("against the baseline: %d row(s) worse beyond the spread\n", g_worse);
  }
  if (g_failed_checks) std::printf("joybench: %d check(s) FAILED\n", g_failed_checks);
  if (g_results) std::fclose(g_results);
  return g_failed_checks ? 1 : 0;
}
