# The shipped DLL, its test double and the tests that run under Wine.
enable_language(ASM)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(JOYDRV_TEST_DIR ${CMAKE_BINARY_DIR}/bin/tests)

include(${CMAKE_SOURCE_DIR}/cmake/drivers.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/wine.cmake)

# The drivers: the shipped one over winmm, and the simulated joystick.
joydrv_add_driver(joydrv32 winmm_source.cpp LIBS winmm)
joydrv_add_driver(joysim32 sim_source.cpp)

# The joystick test double, a stand-in winmm.dll kept beside the tests.
add_library(fake_winmm SHARED tests/win32/fake_winmm.cpp tests/win32/fake_winmm.def)
set_target_properties(fake_winmm PROPERTIES PREFIX "" OUTPUT_NAME winmm
  RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR})
target_include_directories(fake_winmm PRIVATE tests/win32)
target_compile_options(fake_winmm PRIVATE ${JOYDRV_WARNINGS} ${JOYDRV_DLL_FLAGS})
target_link_options(fake_winmm PRIVATE ${JOYDRV_STATIC_LINK} -Wl,--enable-stdcall-fixup)

# GoogleTest from its source, built with the cross compiler. Debian's
# googletest package installs the source; JOYDRV_GTEST_SOURCE may name
# another copy.
find_path(JOYDRV_GTEST_SOURCE
  NAMES googletest/include/gtest/gtest.h
  PATHS /usr/src/googletest /usr/local/src/googletest
  NO_CMAKE_FIND_ROOT_PATH
  DOC "GoogleTest source tree (the folder holding googletest/ and googlemock/)")
if(NOT JOYDRV_GTEST_SOURCE)
  message(FATAL_ERROR "GoogleTest source not found: install Debian's googletest "
    "package (scripts/setup-debian.sh does) or set JOYDRV_GTEST_SOURCE")
endif()
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${JOYDRV_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

add_library(probe STATIC tools/probe/probe_x86.S)
target_include_directories(probe PUBLIC ${JOYDRV_INCLUDES} tools/probe)

add_executable(dll_test
  tests/win32/dll_fixture.cpp
  tests/win32/core_test.cpp
  tests/win32/conformance_test.cpp
  tests/win32/export_table_test.cpp
  tests/win32/adapters_test.cpp
  tests/win32/text_forms_test.cpp)
set_target_properties(dll_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR})
target_include_directories(dll_test PRIVATE tests/win32)
target_compile_definitions(dll_test PRIVATE JOYDRV_DEF_PATH="${JOYDRV_DEF}")
target_link_libraries(dll_test PRIVATE probe GTest::gtest)
target_link_options(dll_test PRIVATE ${JOYDRV_STATIC_LINK})
add_dependencies(dll_test joydrv32 fake_winmm)

# The main job: a console host that prints every channel.
add_executable(joymon tools/joymon.cpp)
target_include_directories(joymon PRIVATE ${JOYDRV_INCLUDES})
target_link_options(joymon PRIVATE ${JOYDRV_STATIC_LINK})

joydrv_wine_test(NAME dll_test COMMAND dll_test ${CMAKE_BINARY_DIR}/bin/joydrv32.dll
  WORKING_DIRECTORY ${JOYDRV_TEST_DIR} TIMEOUT 600)

add_test(NAME dll_imports
  COMMAND ${CMAKE_COMMAND} -DOBJDUMP=i686-w64-mingw32-objdump
    -DDLL=${CMAKE_BINARY_DIR}/bin/joydrv32.dll
    -P ${CMAKE_SOURCE_DIR}/tests/check_imports.cmake)

# The main job against Wine's own winmm, as a user without a joystick runs it.
joydrv_wine_test(NAME joymon_runs PLAIN COMMAND joymon ${CMAKE_BINARY_DIR}/bin/joydrv32.dll
  PROPERTIES PASS_REGULAR_EXPRESSION "joystick POV.*relais D")

# Tools for users (monitor, simulated joystick, checker, examples, package),
# the reliability tests and the benchmarks each keep their build rules in a
# file of their own.
include(${CMAKE_SOURCE_DIR}/cmake/tools.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/reliability.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/bench.cmake)
