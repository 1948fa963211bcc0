// The native benchmark of the number/text conversions: CHAINEDENOMBRE
// against snprintf("%.14E") and std::to_chars (scientific, 14 digits after
// the point), NOMBREDECHAINE against strtod and std::from_chars, on the
// value sets of joybench, plus the number text across decimal exponents.
//
// Every case runs in repetitions whose order is shuffled across all cases
// (Google Benchmark's random interleaving), so that the two sides of a ratio
// are measured in the same run and alternately; the closing table divides
// the median CPU times of the two sides.
//
//   numtext_bench [--smoke] [Google Benchmark flags]
//
// --smoke runs each case once for a moment, for CI: nothing it prints is a
// measurement.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "numbers/numtext.h"
#include "value_sets.h"

namespace {

using bench::kSetSize;
using bench::ValueSet;

constexpr size_t kMask = kSetSize - 1;

// CHAINEDENOMBRE over a set.
void write_ours(benchmark::State& state, const ValueSet* set) {
  char text[joydrv::kNumberTextSize];
  size_t i = 0;
  for (auto _ : state) {
    joydrv::CHAINEDENOMBRE(set->bits[i++ & kMask], text);
    benchmark::DoNotOptimize(text);
  }
}

// snprintf("%.14E") over a set.
void write_snprintf(benchmark::State& state, const ValueSet* set) {
  char text[32];
  size_t i = 0;
  for (auto _ : state) {
    std::snprintf(text, sizeof text, "%.14E", set->values[i++ & kMask]);
    benchmark::DoNotOptimize(text);
  }
}

// std::to_chars, scientific with 14 digits after the point, over a set.
void write_to_chars(benchmark::State& state, const ValueSet* set) {
  char text[32];
  size_t i = 0;
  for (auto _ : state) {
    std::to_chars(text, text + sizeof text, set->values[i++ & kMask],
                  std::chars_format::scientific, 14);
    benchmark::DoNotOptimize(text);
  }
}

// NOMBREDECHAINE over a set of texts.
void read_ours(benchmark::State& state, const ValueSet* set) {
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(joydrv::NOMBREDECHAINE(set->text_ptrs[i++ & kMask]));
}

// strtod over a set of texts.
void read_strtod(benchmark::State& state, const ValueSet* set) {
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(std::strtod(set->text_ptrs[i++ & kMask], nullptr));
}

// std::from_chars over a set of texts.
void read_from_chars(benchmark::State& state, const ValueSet* set) {
  size_t i = 0;
  for (auto _ : state) {
    const std::string& text = set->texts[i++ & kMask];
    // from_chars takes no blank and no "+" in front, as a number text has.
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && (*first == ' ' || *first == '+')) ++first;
    double value = 0;
    std::from_chars(first, last, value);
    benchmark::DoNotOptimize(value);
  }
}

// Collects the median CPU nanoseconds per iteration of every case, by
// name, and prints only the machine and, at the end, the ratios; the raw
// figures remain available through --benchmark_out.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        medians_[run.run_name.str()] = run.GetAdjustedCPUTime();
      else if (run.run_type == Run::RT_Iteration)
        singles_[run.run_name.str()] = run.GetAdjustedCPUTime();
    }
  }
  // Returns the median of a case, or its only run where it ran once.
  double median(const std::string& name) const {
    const auto m = medians_.find(name);
    if (m != medians_.end()) return m->second;
    const auto s = singles_.find(name);
    return s != singles_.end() ? s->second : 0;
  }

 private:
  std::map<std::string, double> medians_;
  std::map<std::string, double> singles_;
};

struct Pairing {
  std::string ours;
  std::string theirs;
  const char* target;  // the target ratio, or "" for none
};

// Prints A / B for each pairing from the reporter's medians.
void print_ratios(const RatioReporter& reporter, const std::vector<Pairing>& pairings) {
  std::printf("\nRatios of the median CPU times (A / B), nanoseconds per call\n");
  std::printf("  %-36s %-36s %9s %9s %7s %6s\n", "A", "B", "A ns", "B ns", "A/B", "target");
  for (const Pairing& p : pairings) {
    const double a = reporter.median(p.ours), b = reporter.median(p.theirs);
    std::printf("  %-36s %-36s %9.2f %9.2f %7.3f %6s\n", p.ours.c_str(), p.theirs.c_str(), a, b,
                b > 0 ? a / b : 0.0, p.target);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The default run: nine repetitions of 50 ms each, shuffled, aggregates
  // only. Flags given on the command line come later and win.
  std::vector<char*> args = {argv[0]};
  static char repetitions[] = "--benchmark_repetitions=9";
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  static char aggregates[] = "--benchmark_report_aggregates_only=true";
  static char one[] = "--benchmark_repetitions=1";
  static char min_time[] = "--benchmark_min_time=0.05";
  bool smoke = false;
  for (int i = 1; i < argc; ++i) smoke = smoke || std::string(argv[i]) == "--smoke";
  args.push_back(smoke ? one : repetitions);
  args.push_back(min_time);
  args.push_back(interleave);
  args.push_back(aggregates);
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) != "--smoke") args.push_back(argv[i]);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;

  static const bench::ValueSets sets = bench::make_value_sets();
  std::vector<Pairing> pairings;

  struct WriteSet {
    const char* name;
    const ValueSet* set;
    const char* target_snprintf;
  };
  const WriteSet writes[] = {
      {"axis", &sets.axis, "0.50"},
      {"replies", &sets.replies, "0.50"},
      {"random", &sets.random, "1.00"},
  };
  for (const WriteSet& w : writes) {
    const std::string base = std::string("write/") + w.name + "/";
    benchmark::RegisterBenchmark((base + "CHAINEDENOMBRE").c_str(), write_ours, w.set);
    benchmark::RegisterBenchmark((base + "snprintf").c_str(), write_snprintf, w.set);
    benchmark::RegisterBenchmark((base + "to_chars").c_str(), write_to_chars, w.set);
    pairings.push_back({base + "CHAINEDENOMBRE", base + "snprintf", w.target_snprintf});
    pairings.push_back({base + "CHAINEDENOMBRE", base + "to_chars", ""});
  }

  struct ReadSet {
    const char* name;
    const ValueSet* set;
  };
  const ReadSet reads[] = {
      {"axis_texts", &sets.axis_texts},
      {"random_texts", &sets.random_texts},
      {"short_decimals", &sets.short_texts},
  };
  for (const ReadSet& r : reads) {
    const std::string base = std::string("read/") + r.name + "/";
    benchmark::RegisterBenchmark((base + "NOMBREDECHAINE").c_str(), read_ours, r.set);
    benchmark::RegisterBenchmark((base + "strtod").c_str(), read_strtod, r.set);
    benchmark::RegisterBenchmark((base + "from_chars").c_str(), read_from_chars, r.set);
    pairings.push_back({base + "NOMBREDECHAINE", base + "strtod", "0.50"});
    pairings.push_back({base + "NOMBREDECHAINE", base + "from_chars", ""});
  }

  static std::vector<ValueSet> exponent_sets;
  exponent_sets.reserve(std::size(bench::kExponents));
  for (int e : bench::kExponents) {
    exponent_sets.push_back(bench::exponent_set(e));
    const std::string base = "write_exponent/" + std::to_string(e) + "/";
    benchmark::RegisterBenchmark((base + "CHAINEDENOMBRE").c_str(), write_ours,
                                 &exponent_sets.back());
    benchmark::RegisterBenchmark((base + "snprintf").c_str(), write_snprintf,
                                 &exponent_sets.back());
    pairings.push_back({base + "CHAINEDENOMBRE", base + "snprintf", ""});
  }

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  print_ratios(reporter, pairings);
  if (smoke) std::printf("(smoke run: nothing here is a measurement)\n");
  benchmark::Shutdown();
  return 0;
}
