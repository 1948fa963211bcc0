# The shipped DLL, its test double and the tests that run under Wine.
enable_language(ASM)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(JOYDRV_TEST_DIR ${CMAKE_BINARY_DIR}/bin/tests)

# No C/C++ runtime DLL beside the driver: everything but the Windows system
# DLLs is linked in.
set(JOYDRV_STATIC_LINK -static -static-libgcc -static-libstdc++)
set(JOYDRV_DLL_FLAGS -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables)

add_library(joydrv32 SHARED
  ${JOYDRV_CORE_SOURCES} ${JOYDRV_EXPORT_SOURCES}
  src/platform/winmm_source.cpp
  src/platform/win32_thread_storage.cpp
  ${CMAKE_SOURCE_DIR}/joydrv32.def)
set_target_properties(joydrv32 PROPERTIES PREFIX "" OUTPUT_NAME joydrv32)
target_include_directories(joydrv32 PRIVATE ${JOYDRV_INCLUDES})
target_compile_options(joydrv32 PRIVATE ${JOYDRV_WARNINGS} ${JOYDRV_DLL_FLAGS})
# The .def lists undecorated names; the stdcall fixup maps each to its
# decorated symbol (ea@4, sad@12, stdsad@12, ...: GCC counts register
# arguments in the byte count too).
target_link_options(joydrv32 PRIVATE ${JOYDRV_STATIC_LINK}
  -Wl,--enable-stdcall-fixup -Wl,--no-insert-timestamp -s)
target_link_libraries(joydrv32 PRIVATE winmm)

# The joystick test double, a stand-in winmm.dll kept beside the tests.
add_library(fake_winmm SHARED tests/win32/fake_winmm.cpp tests/win32/fake_winmm.def)
set_target_properties(fake_winmm PROPERTIES PREFIX "" OUTPUT_NAME winmm
  RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR})
target_compile_options(fake_winmm PRIVATE ${JOYDRV_DLL_FLAGS})
target_link_options(fake_winmm PRIVATE ${JOYDRV_STATIC_LINK} -Wl,--enable-stdcall-fixup)

# GoogleTest from Debian's source package, built with the cross compiler.
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

add_library(probe STATIC tools/probe/probe_x86.S)

add_executable(dll_test
  tests/win32/dll_fixture.cpp
  tests/win32/core_test.cpp
  tests/win32/conformance_test.cpp
  tests/win32/export_table_test.cpp
  tests/win32/adapters_test.cpp
  tests/win32/text_forms_test.cpp)
set_target_properties(dll_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR})
target_include_directories(dll_test PRIVATE ${JOYDRV_INCLUDES} tools/probe tests/win32)
target_compile_definitions(dll_test PRIVATE
  JOYDRV_DEF_PATH="${CMAKE_SOURCE_DIR}/joydrv32.def")
target_link_libraries(dll_test PRIVATE probe GTest::gtest)
target_link_options(dll_test PRIVATE ${JOYDRV_STATIC_LINK})
add_dependencies(dll_test joydrv32 fake_winmm)

# The main job: a console host that prints every channel.
add_executable(joymon tools/joymon.cpp)
target_include_directories(joymon PRIVATE ${JOYDRV_INCLUDES})
target_link_options(joymon PRIVATE ${JOYDRV_STATIC_LINK})

# Every Wine test runs in a prefix of its own inside the build tree.
set(JOYDRV_WINE_ENV
  WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
  WINEDEBUG=-all
  "WINEDLLOVERRIDES=winmm=n\\;mscoree,mshtml=\\;winedbg.exe=d")

# Creating the Wine prefix takes a while; do it once before the Wine tests.
add_test(NAME wine_prefix COMMAND wineboot --init)
set_tests_properties(wine_prefix PROPERTIES ENVIRONMENT "${JOYDRV_WINE_ENV}"
  FIXTURES_SETUP wine TIMEOUT 300)

add_test(NAME dll_test COMMAND dll_test ${CMAKE_BINARY_DIR}/bin/joydrv32.dll
  WORKING_DIRECTORY ${JOYDRV_TEST_DIR})
set_tests_properties(dll_test PROPERTIES ENVIRONMENT "${JOYDRV_WINE_ENV}"
  FIXTURES_REQUIRED wine TIMEOUT 600)

add_test(NAME dll_imports
  COMMAND ${CMAKE_COMMAND} -DOBJDUMP=i686-w64-mingw32-objdump
    -DDLL=${CMAKE_BINARY_DIR}/bin/joydrv32.dll
    -P ${CMAKE_SOURCE_DIR}/tests/check_imports.cmake)

# The main job against Wine's own winmm, as a user without a joystick runs it.
add_test(NAME joymon_runs COMMAND joymon ${CMAKE_BINARY_DIR}/bin/joydrv32.dll)
set_tests_properties(joymon_runs PROPERTIES
  FIXTURES_REQUIRED wine
  ENVIRONMENT "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix;WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=\\;winedbg.exe=d" TIMEOUT 120
  PASS_REGULAR_EXPRESSION "joystick POV.*relais D")

# Tools for users (monitor, simulated joystick, checker, examples, package)
# and the reliability tests each keep their build rules in a file of their own.
option(JOYDRV_WITH_TOOLS "Build the user tools and the release package" ON)
if(JOYDRV_WITH_TOOLS)
  include(${CMAKE_SOURCE_DIR}/cmake/tools.cmake OPTIONAL)
endif()
include(${CMAKE_SOURCE_DIR}/cmake/reliability.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/cmake/bench.cmake OPTIONAL)
