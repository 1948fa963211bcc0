// The statistics of a case: the median of per-repetition values and their
// spread.
#pragma once

#include <vector>

namespace bench {

// The median of per-repetition values and their quartiles.
struct Spread {
  double median;
  double low;   // first quartile
  double high;  // third quartile
};

// Returns the median and the quartiles of the values.
Spread spread_of(std::vector<double> v);

// Returns half the interquartile range as a fraction of the median.
double relative_spread(const Spread& s);

}  // namespace bench
