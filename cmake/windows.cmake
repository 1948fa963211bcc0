# The Windows build, the same rules for every ABI: the driver and its
# simulated joystick, the probe, the tools for users and the benchmark,
# and with the tests on, their tests under Wine and the release ZIP. What
# differs between the 32- and the 64-bit build is a fact of the target's
# ABI (cmake/abi/x86.cmake, cmake/abi/x86_64.cmake).
enable_language(ASM)

# Off, the build is the drivers, the tools for users and the benchmark:
# no GoogleTest, no native compiler, no test (what scripts/run.sh builds).
option(JOYDRV_TESTS "Build the tests, their doubles, GoogleTest and the package" ON)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(JOYDRV_TEST_DIR ${CMAKE_BINARY_DIR}/bin/tests)

include(${CMAKE_SOURCE_DIR}/cmake/drivers.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/wine.cmake)

# The drivers: the shipped one over winmm, and the simulated joystick.
joydrv_add_driver(${JOYDRV_DRIVER} winmm_source.cpp LIBS winmm)
joydrv_add_driver(${JOYDRV_SIMULATED} sim_source.cpp)

# The probe, which calls an export as a host of its family does.
add_library(probe STATIC ${JOYDRV_ABI_PROBE_SOURCES})
target_include_directories(probe PUBLIC ${JOYDRV_INCLUDES} tools/probe)

# The tools for users (the monitor, the checker and the panel) and the
# benchmarks each keep their build rules in a file of their own.
include(${CMAKE_SOURCE_DIR}/cmake/tools.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/bench.cmake)

# The tests, from here on, and the release ZIP, which needs the import
# library. Without the tests, package.cmake gives cpack a configuration
# that says how to build the ZIP.
if(JOYDRV_TESTS)
  include(${CMAKE_SOURCE_DIR}/cmake/wine_tests.cmake)
endif()
include(${CMAKE_SOURCE_DIR}/cmake/package.cmake)
