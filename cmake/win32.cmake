# The shipped DLL, its test double and the tests that run under Wine.
set(JOYDRV_DRIVER joydrv32)
include(${CMAKE_SOURCE_DIR}/cmake/windows.cmake)
include(${CMAKE_SOURCE_DIR}/tools/abi/x86/sources.cmake)

# The drivers: the shipped one over winmm, and the simulated joystick.
joydrv_add_driver(joydrv32 winmm_source.cpp LIBS winmm)
joydrv_add_driver(joysim32 sim_source.cpp)

add_library(probe STATIC ${JOYDRV_ABI_PROBE_SOURCES})
target_include_directories(probe PUBLIC ${JOYDRV_INCLUDES} tools/probe)

# Tools for users (monitor, checker, examples, package) and the benchmarks
# each keep their build rules in a file of their own.
include(${CMAKE_SOURCE_DIR}/cmake/tools.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/bench.cmake)

# The tests of the shipped DLL, from here on.
if(NOT JOYDRV_TESTS)
  return()
endif()

# What the Wine tests share: the loaded driver and its test double, the
# exports' types from the export table, calls through the probe, the x87
# states and the loop over them, the edge arguments and their combinations
# per layout, the exception watch, the memory census and page-end texts.
joydrv_test_support(wine_test_support probe ${JOYDRV_ABI_TEST_SUPPORT_SOURCES})

joydrv_wine_program(dll_test ${JOYDRV_DLL_TEST_SOURCES} ${JOYDRV_ABI_TEST_SOURCES})
target_compile_definitions(dll_test PRIVATE JOYDRV_DEF_PATH="${JOYDRV_DEF}")

# The differential run of two builds of the driver (scripts/differential.sh).
# Built with the rest so that it keeps compiling; not a CTest test, since it
# needs the DLL of an older revision.
joydrv_wine_program(differential tests/shared/differential.cpp)

# What a 32-bit host sees of every export with every edge argument, which
# the 64-bit build compares its driver's answers with (its cross_abi test).
joydrv_wine_program(abi_results tests/shared/abi_results.cpp)

joydrv_wine_test(NAME dll_test COMMAND dll_test ${CMAKE_BINARY_DIR}/bin/joydrv32.dll
  WORKING_DIRECTORY ${JOYDRV_TEST_DIR} TIMEOUT 600)

joydrv_imports_test(dll_imports ${CMAKE_BINARY_DIR}/bin/joydrv32.dll)

# The main job against Wine's own winmm, as a user without a joystick runs it.
joydrv_wine_test(NAME joymon_runs PLAIN COMMAND joymon ${CMAKE_BINARY_DIR}/bin/joydrv32.dll
  PROPERTIES PASS_REGULAR_EXPRESSION "joystick POV.*relais D")

# The driver and a copy of it against joysticks that answer through Wine's
# own winmm.
include(${CMAKE_SOURCE_DIR}/cmake/real_joystick.cmake)

# The Pascal example, built by Free Pascal for i386-win32.
include(${CMAKE_SOURCE_DIR}/cmake/pascal.cmake)

# The reliability tests keep their build rules in a file of their own.
include(${CMAKE_SOURCE_DIR}/cmake/reliability.cmake)
