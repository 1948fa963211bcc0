// Test program entry: loads the driver DLL named on the command line (by
// default joydrv32.dll) beside the joystick test double, then runs the tests.
#include <gtest/gtest.h>

#include <cstdio>

#include "dll_fixture.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const std::string fault = dll::load(argc > 1 ? argv[1] : "joydrv32.dll");
  if (!fault.empty()) {
    std::fprintf(stderr, "%s\n", fault.c_str());
    return 2;
  }
  return RUN_ALL_TESTS();
}
