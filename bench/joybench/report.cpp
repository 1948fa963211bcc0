#include "report.h"

#include <windows.h>
#include <cpuid.h>

#include <cstring>

#include "options.h"

namespace bench {

FILE* g_results;

// Returns the processor's brand string.
std::string processor_name() {
  unsigned int regs[12] = {};
  if (__get_cpuid_max(0x80000000u, nullptr) < 0x80000004u) return "unknown";
  for (unsigned int i = 0; i < 3; ++i)
    __get_cpuid(0x80000002u + i, &regs[4 * i], &regs[4 * i + 1], &regs[4 * i + 2],
                &regs[4 * i + 3]);
  std::string name(reinterpret_cast<const char*>(regs), 48);
  name.erase(name.find_last_not_of(std::string(" \0", 2)) + 1);
  name.erase(0, name.find_first_not_of(' '));
  return name;
}

// Returns the Wine version, or "Windows" where the program runs natively.
std::string system_name() {
  using VersionFn = const char*(__cdecl*)();
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  const auto version =
      ntdll ? reinterpret_cast<VersionFn>(
                      reinterpret_cast<void*>(GetProcAddress(ntdll, "wine_get_version"))) : nullptr;
  return version ? std::string("Wine ") + version() : "Windows";
}

// Returns the file name of a path.
const char* file_name(const char* path) {
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') name = p + 1;
  return name;
}

// Returns the date of the run, as 2026-12-22 (UTC).
std::string today() {
  SYSTEMTIME t;
  GetSystemTime(&t);
  char text[16];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u", t.wYear, t.wMonth, t.wDay);
  return text;
}

// Prints a group's title and its column heads.
void print_heads(const Group& group) {
  std::printf("\n%s\n", group.title);
  if (g_driver_count == 1)
    std::printf("  %-28s %-36s %9s %9s %7s %7s\n", "A", "B", "A ns", "B ns", "A/B", "target");
  else
    std::printf("  %-28s %-36s %7s %6s %8s %6s %8s %6s\n", "A", "B", "A/B", "+-%", "base A/B",
                "+-%", "new/base", "+-%");
}

// Tells how the two drivers' ratios compare: within the spread of their
// quotient, or beyond it one way.
const char* verdict(const Spread& q) {
  const double spread = relative_spread(q);
  if (q.median > 1 + spread) return "worse";
  if (q.median < 1 - spread) return "better";
  return "within";
}

int g_worse = 0;

// Returns a side's label, the floor's named as such.
std::string label_of(const Side& s) {
  return (s.from == From::Floor ? std::string("floor ") : std::string()) + s.label;
}

// Returns what A adds to B in nanoseconds, from the median ratio, which
// pairs the two sides repetition by repetition, and B's median.
double added_ns(const Comparison& c) { return (c.ratio.median - 1) * c.b_ns; }

// Tells whether a case met its target.
bool met(const Case& k, const Comparison& c) {
  return k.group->ns_target ? added_ns(c) <= k.target : c.ratio.median <= k.target;
}

// Prints one measured case as a row of its group's table.
void print_row(const Case& k, const Measurement& m) {
  const std::string a_label = k.values_label ? k.values_label : label_of(k.a);
  const std::string b_label = label_of(k.b);
  const char* label = a_label.c_str();
  const Comparison& c = m.by_driver[0];
  if (g_results)
    std::fprintf(g_results, "case\t%s\t%s\t%s\t%.3f\t%.3f\t%.4f\t%.4f\t%.4f\t%.2f\n", k.group->key,
                 label, b_label.c_str(), c.a_ns, c.b_ns, c.ratio.median, c.ratio.low, c.ratio.high,
                 k.target);
  if (g_driver_count == 1) {
    char target[16] = "";
    if (k.target > 0)
      std::snprintf(target, sizeof target, "%s%.2f%s", met(k, c) ? "<=" : "MISS ", k.target,
                    k.group->ns_target ? "ns" : "");
    std::printf("  %-28s %-36s %9.2f %9.2f %7.3f %7s\n", label, b_label.c_str(), c.a_ns,
                c.b_ns, c.ratio.median, target);
    return;
  }
  std::printf("  %-28s %-36s %7.3f %6.1f", label, b_label.c_str(), c.ratio.median,
              100 * relative_spread(c.ratio));
  if (m.drivers == 2) {
    const Comparison& base = m.by_driver[1];
    const char* v = g_options.smoke ? "" : verdict(m.quotient);
    g_worse += std::strcmp(v, "worse") == 0;
    std::printf(" %8.3f %6.1f %8.3f %6.1f  %s", base.ratio.median, 100 * relative_spread(base.ratio),
                m.quotient.median, 100 * relative_spread(m.quotient), v);
  }
  std::printf("\n");
}

}  // namespace bench
