// Timing: the calibrated, alternating comparison of two loops, or of two
// pairs of loops where a baseline driver is measured too.
#pragma once

#include "cases.h"
#include "statistics.h"

namespace bench {

extern double g_ticks_per_second;

struct Comparison {
  double a_ns;   // median nanoseconds per call of A
  double b_ns;   // median nanoseconds per call of B
  Spread ratio;  // of the per-repetition ratios A / B
};

struct Measurement {
  int drivers;            // 2 where the case calls a driver and a baseline is given
  Comparison by_driver[2];
  Spread quotient;        // of the per-repetition quotients of the two ratios
};

// Measures A against B, for each driver where the case calls one: in every
// repetition each loop runs once, in turn, the order reversed on alternate
// repetitions, so that each pair's two sides stay next to each other.
Measurement measure(const Case& k);

}  // namespace bench
