/*
 * Times loops with the performance counter and reduces the times to medians and ratios. Each loop
 * first gets its own iteration count, then all run once per repetition, and ratios are formed
 * within a repetition before any median is taken. g_ticks_per_second must be set beforehand, as
 * every time is divided by it.
 */
#include "measure.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "options.h"

namespace bench {

double g_ticks_per_second;

namespace {

// One loop as it is timed: its function and its calibrated iteration count.
struct Sample {
  Loop loop;
  void* fn;
  long n;
};

// Returns the seconds one run of the loop takes for n iterations.
double time_loop(Loop loop, void* fn, long n) {
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  g_sink = g_sink + loop(fn, n);
  QueryPerformanceCounter(&end);
  return static_cast<double>(end.QuadPart - start.QuadPart) / g_ticks_per_second;
}

// Returns an iteration count for which one run takes about a sample's time.
long calibrate(Loop loop, void* fn) {
  if (g_options.smoke) return 64;
  const double target = g_options.sample_ms / 1000.0;
  long n = 16;
  for (;;) {
    const double t = time_loop(loop, fn, n);
    if (t >= target || n > (1L << 28)) {
      // Scales the last count to the target: 4096 iterations in 5 ms become 3276 for a 4 ms
      // sample.
      return t > 0 ? std::max(1L, static_cast<long>(n * target / t)) : n;
    }
    // Far from the target the count grows by 16, nearer by 2, to limit the overshoot.
    n *= t < target / 16 ? 16 : 2;
  }
}

}  // namespace

Measurement measure(const Case& k) {
  Measurement m = {};
  m.drivers = calls_driver(k) ? g_driver_count : 1;
  const int count = 2 * m.drivers;
  // A sits at 2 * d and B at 2 * d + 1.
  Sample samples[4];
  for (int d = 0; d < m.drivers; ++d) {
    samples[2 * d] = {k.a.loop, function_of(k.a, g_drivers[d]), 0};
    samples[2 * d + 1] = {k.b.loop, function_of(k.b, g_drivers[d]), 0};
  }
  for (int i = 0; i < count; ++i) samples[i].n = calibrate(samples[i].loop, samples[i].fn);

  const int repetitions = g_options.smoke ? 1 : g_options.repetitions;
  std::vector<double> ns[4];
  for (int r = 0; r < repetitions; ++r) {
    for (int j = 0; j < count; ++j) {
      const Sample& s = samples[r % 2 == 0 ? j : count - 1 - j];
      // The index comes from the sample's address, not from j, so entry r of each list stays
      // repetition r in either order.
      ns[&s - samples].push_back(time_loop(s.loop, s.fn, s.n) / static_cast<double>(s.n) * 1e9);
    }
  }
  std::vector<double> ratios[2];
  for (int d = 0; d < m.drivers; ++d) {
    for (int r = 0; r < repetitions; ++r) ratios[d].push_back(ns[2 * d][r] / ns[2 * d + 1][r]);
    m.by_driver[d] = {spread_of(ns[2 * d]).median, spread_of(ns[2 * d + 1]).median,
                      spread_of(ratios[d])};
  }
  if (m.drivers == 2) {
    std::vector<double> quotients;
    for (int r = 0; r < repetitions; ++r) quotients.push_back(ratios[0][r] / ratios[1][r]);
    m.quotient = spread_of(quotients);
  }
  return m;
}

}  // namespace bench
