#include "statistics.h"

#include <algorithm>
#include <cstddef>

namespace bench {

Spread spread_of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const auto at = [&v](double q) {
    const double i = q * static_cast<double>(v.size() - 1);
    const size_t k = static_cast<size_t>(i);
    return k + 1 < v.size() ? v[k] + (v[k + 1] - v[k]) * (i - static_cast<double>(k)) : v[k];
  };
  return {at(0.5), at(0.25), at(0.75)};
}

// Returns half the interquartile range as a fraction of the median.
double relative_spread(const Spread& s) {
  return s.median > 0 ? (s.high - s.low) / 2 / s.median : 0;
}

}  // namespace bench
