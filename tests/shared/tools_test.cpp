// Tests of the tools around the driver: the simulated joystick's readings,
// the simulated driver through its exports, and the version resources of
// every shipped binary. argv[1] is the folder of the built binaries; the
// build names its driver and simulated driver (JOYDRV_TEST_DRIVER,
// JOYDRV_TEST_SIMULATED: joydrv32 and joysim32, or joydrv64 and joysim64).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "exports/export_types.h"
#include "joydrv32.h"
#include "platform/sim_joystick.h"

namespace {

using namespace joydrv::sim;

std::string g_bin;

// --- the simulated readings as functions of time ----------------------------

TEST(SimJoystick, ReadingsAtKnownInstants) {
  struct AxisRow {
    const char* name;
    int axis;
    uint64_t micros;
    uint32_t value;
  };
  const AxisRow axes[] = {
      {"X starts at 0", 0, 0, 0},
      {"X rises", 0, 1000000, 32767},
      {"X at its top mid-period", 0, 2000000, 65535},
      {"X falls", 0, 3000000, 32767},
      {"X back at 0 after a period", 0, 4000000, 0},
      {"R at its top", 3, 1700000, 65535},
      {"V at its top", 5, 5300000, 65535},
      {"V back at 0", 5, 10600000, 0},
  };
  for (const AxisRow& r : axes) EXPECT_EQ(axis_at(0, r.axis, r.micros), r.value) << r.name;

  struct StepRow {
    const char* name;
    uint64_t micros;
    uint32_t hat, buttons;
  };
  const StepRow steps[] = {
      {"start: north, button 0", 0, 0, 1u << 0},
      {"east, button 3", 1000000, 9000, 1u << 3},
      {"south, button 8", 2400000, 18000, 1u << 8},
      {"south, button 9", 2999999, 18000, 1u << 9},
      {"west, buttons start over", 3000000, 27000, 1u << 0},
      {"centred, button 3", 4000000, 65535, 1u << 3},
      {"north again", 5000000, 0, 1u << 6},
  };
  for (const StepRow& r : steps) {
    EXPECT_EQ(hat_at(0, r.micros), r.hat) << r.name;
    EXPECT_EQ(buttons_at(0, r.micros), r.buttons) << r.name;
  }
}

// Joystick 1 runs 1.3 s ahead of joystick 0, mirrored, its hat turning and
// its buttons walking the other way, so two simulated drivers differ.
TEST(SimJoystick, JoystickOneMovesDifferently) {
  struct Row {
    const char* name;
    uint64_t micros;
    uint32_t x, hat, buttons;
  };
  const Row rows[] = {
      {"start: X mirrored 1.3 s in, west, button 5", 0, 65535 - 42597, 27000, 1u << 5},
      {"X mirrored at its top: 0, south, button 3", 700000, 0, 18000, 1u << 3},
      {"X falling mirrored, east, button 9", 1700000, 65535 - 32767, 9000, 1u << 9},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(axis_at(1, 0, r.micros), r.x) << r.name;
    EXPECT_EQ(hat_at(1, r.micros), r.hat) << r.name;
    EXPECT_EQ(buttons_at(1, r.micros), r.buttons) << r.name;
  }
}

// Every axis moves smoothly: over two full periods sampled each
// millisecond, no step is larger than the sweep rate allows, the turning
// points and the period boundary included, and both ends are reached.
TEST(SimJoystick, AxesSweepTheWholeRangeWithoutJumps) {
  for (int axis = 0; axis < 6; ++axis) {
    const uint64_t period = kAxisPeriodUs[axis];
    const uint64_t max_step = kAxisTop * 1000 / (period / 2) + 1;
    uint32_t low = kAxisTop, high = 0, previous = axis_at(0, axis, 0);
    for (uint64_t t = 1000; t <= 2 * period; t += 1000) {
      const uint32_t v = axis_at(0, axis, t);
      const uint32_t step = v > previous ? v - previous : previous - v;
      ASSERT_LE(step, max_step) << "axis " << axis << " at " << t << " us";
      low = v < low ? v : low;
      high = v > high ? v : high;
      previous = v;
    }
    EXPECT_EQ(low, 0u) << "axis " << axis;
    EXPECT_EQ(high, kAxisTop) << "axis " << axis;
  }
}

TEST(SimJoystick, CounterConversionDoesNotOverflow) {
  struct Row {
    const char* name;
    uint64_t count, frequency, micros;
  };
  const Row rows[] = {
      {"10 MHz, 3 s", 30000000, 10000000, 3000000},
      {"odd frequency", 3579545ull * 7 + 1789772, 3579545, 7499999},
      {"1 GHz, 31 years", 1000000000000999999ull, 1000000000, 1000000000000999},
  };
  for (const Row& r : rows)
    EXPECT_EQ(micros_of_counter(r.count, r.frequency), r.micros) << r.name;
}

// --- the simulated driver --------------------------------------------------

struct SimDriver {
  HMODULE module = LoadLibraryA((g_bin + "/" JOYDRV_TEST_SIMULATED ".dll").c_str());
  template <typename F>
  F fn(const char* name) const {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  }
};

TEST(SimulatedDriver, SaysItIsSimulated) {
  SimDriver d;
  ASSERT_NE(d.module, nullptr);
  EXPECT_NE(std::strstr(d.fn<JOY_FN_TYPE(stdtitre)>("stdtitre")(), "simule"), nullptr);
  EXPECT_NE(std::strstr(d.fn<JOY_FN_TYPE(stddetail)>("stddetail")(), "simule"), nullptr);
}

// Readings come from the clock at each call: the X axis moves within a few
// tenths of a second, the hat only takes its five positions, and the
// buttons light one after another.
TEST(SimulatedDriver, EveryCallIsAFreshSample) {
  SimDriver d;
  ASSERT_NE(d.module, nullptr);
  const auto ead = d.fn<JOY_FN_TYPE(stdead)>("stdead");
  const auto eb = d.fn<JOY_FN_TYPE(stdeb)>("stdeb");
  std::set<double> x_values;
  std::set<int32_t> lit;
  const std::set<double> hat_positions = {0.0, 9000 / 256.0, 18000 / 256.0,
                                          27000 / 256.0, 65535 / 256.0};
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < 700) {
    x_values.insert(ead(0));
    const double hat = ead(6);
    EXPECT_EQ(hat_positions.count(hat), 1u) << "hat reading " << hat;
    for (int32_t ch = 0; ch < 10; ++ch) {
      const int32_t b = eb(ch);
      ASSERT_TRUE(b == 0 || b == 1) << "button " << ch;
      if (b) lit.insert(ch);
    }
    Sleep(5);
  }
  EXPECT_GT(x_values.size(), 10u);
  for (double x : x_values) EXPECT_TRUE(x >= 0 && x <= 65535 / 256.0) << x;
  EXPECT_GE(lit.size(), 2u);
}

// --- version resources -----------------------------------------------------

// Returns a string of the binary's version resource, or "(none)".
std::string version_string(const std::string& file, const char* key) {
  DWORD ignored;
  const DWORD size = GetFileVersionInfoSizeA(file.c_str(), &ignored);
  if (size == 0) return "(none)";
  std::string data(size, '\0');
  if (!GetFileVersionInfoA(file.c_str(), 0, size, &data[0])) return "(none)";
  const std::string path = std::string("\\StringFileInfo\\040C04E4\\") + key;
  char* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(data.data(), path.c_str(), reinterpret_cast<void**>(&value), &length))
    return "(none)";
  return std::string(value, strnlen(value, length));
}

TEST(VersionResource, EveryBinaryCarriesOne) {
  struct Row {
    const char* file;
    bool driver;
  };
  const Row rows[] = {{JOYDRV_TEST_DRIVER ".dll", true}, {JOYDRV_TEST_SIMULATED ".dll", true},
                      {"joymon.exe", false}, {"joycheck.exe", false}};
  for (const Row& r : rows) {
    const std::string path = g_bin + "/" + r.file;
    // The product is the driver of the binary's own pointer size.
    EXPECT_EQ(version_string(path, "ProductName"), "joydrv" + std::to_string(sizeof(void*) * 8))
        << r.file;
    // The header's version is the one the binaries carry.
    EXPECT_EQ(version_string(path, "FileVersion"), JOYDRV_VERSION_STRING) << r.file;
    EXPECT_EQ(version_string(path, "OriginalFilename"), r.file) << r.file;
    const std::string description = version_string(path, "FileDescription");
    if (r.driver) {
      // A driver describes itself with its own detail text.
      HMODULE m = LoadLibraryA(path.c_str());
      ASSERT_NE(m, nullptr) << r.file;
      const auto detail = reinterpret_cast<JOY_FN_TYPE(stddetail)>(
          reinterpret_cast<void*>(GetProcAddress(m, "stddetail")));
      ASSERT_NE(detail, nullptr) << r.file;
      EXPECT_EQ(description, detail()) << r.file;
    } else {
      EXPECT_GT(description.size(), 10u) << r.file << ": " << description;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  g_bin = argc > 1 ? argv[1] : ".";
  return RUN_ALL_TESTS();
}
