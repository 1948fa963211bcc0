# The tests of the Windows build under Wine, for every ABI: the driver's
# own, the reliability tests, the SDK and its hosts, the tools' tests, the
# joysticks that answer through Wine's winmm and the Pascal hosts. A test
# that exists for one ABI only is declared once, under the fact of
# cmake/abi/ that makes it that ABI's.

# The joystick test double, a stand-in winmm.dll kept beside the tests.
add_library(fake_winmm SHARED tests/shared/fake_winmm.cpp tests/shared/fake_winmm.def)
set_target_properties(fake_winmm PROPERTIES PREFIX "" OUTPUT_NAME winmm
  RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR})
target_include_directories(fake_winmm PRIVATE tests/shared tests/common ${JOYDRV_INCLUDES})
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

# The same build with JOYDRV_TESTS off, as scripts/run.sh makes it.
add_test(NAME build_without_tests
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DBUILD=${CMAKE_BINARY_DIR}/without_tests
    -DGENERATOR=${CMAKE_GENERATOR} -DTOOLCHAIN=${CMAKE_TOOLCHAIN_FILE} -DDRIVER=${JOYDRV_DRIVER}
    -DSIMULATED=${JOYDRV_SIMULATED} -P ${CMAKE_SOURCE_DIR}/tests/build_without_tests.cmake)
set_tests_properties(build_without_tests PROPERTIES TIMEOUT 300)

# The other x86 ABI's compiler, which builds what this build's tools and
# import library must tell apart as the wrong architecture.
find_program(JOYDRV_OTHER_ABI_CC ${JOYDRV_OTHER_ABI_TRIPLET}-gcc-posix REQUIRED)

# The helper DLL of the thread-end test: loaded before the driver, it calls
# the driver from its own DLL_THREAD_DETACH.
add_library(late_caller SHARED tests/shared/late_caller_dll.cpp)
set_target_properties(late_caller PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR})
target_include_directories(late_caller PRIVATE ${JOYDRV_INCLUDES} tests/shared tests/common)
target_compile_options(late_caller PRIVATE ${JOYDRV_WARNINGS})
target_link_options(late_caller PRIVATE ${JOYDRV_STATIC_LINK})

# Adds a test program over the Wine tests' support library, placed beside
# the test double.
function(joydrv_wine_program name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR})
  target_link_libraries(${name} PRIVATE wine_test_support)
  target_link_options(${name} PRIVATE ${JOYDRV_STATIC_LINK})
  add_dependencies(${name} ${JOYDRV_DRIVER} fake_winmm)
endfunction()

# Adds a reliability test NAME of a driver, run beside the test double:
# COMMAND... with at most TIMEOUT seconds.
function(joydrv_reliability_test name timeout)
  joydrv_wine_test(NAME ${name} COMMAND ${ARGN} WORKING_DIRECTORY ${JOYDRV_TEST_DIR}
    TIMEOUT ${timeout} PROPERTIES LABELS reliability)
endfunction()

# Adds a test NAME that fails unless the module FILE imports from Windows
# system DLLs only: those given after FILE, else KERNEL32, msvcrt and WINMM.
function(joydrv_imports_test name file)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DDLL=${file} "-DALLOWED=${ARGN}"
      -P ${CMAKE_SOURCE_DIR}/tests/check_imports.cmake)
endfunction()

# What the Wine tests share: the loaded driver and its test double, the
# exports' types from the export table, the edge arguments and their
# combinations per layout, the exception watch, the memory census and
# page-end texts; and the ABI's own: the calls through its probe and its
# floating-point states and the loop over them.
add_library(wine_test_support STATIC
  tests/shared/support/core_calls.cpp
  tests/shared/support/dll_fixture.cpp
  tests/shared/support/edge_args.cpp
  tests/shared/support/exception_watch.cpp
  tests/shared/support/memory_census.cpp
  tests/shared/support/page_end.cpp
  ${JOYDRV_ABI_TEST_SUPPORT_SOURCES})
target_include_directories(wine_test_support PUBLIC tests/shared/support tests/shared tests/common)
target_compile_options(wine_test_support PUBLIC ${JOYDRV_WARNINGS})
target_link_libraries(wine_test_support PUBLIC probe GTest::gtest)

set(dll ${CMAKE_BINARY_DIR}/bin/${JOYDRV_DRIVER}.dll)

# --- the driver ------------------------------------------------------------

# The core operations, the export names, the convention of every export,
# the adapters and the text forms, each in every floating-point state of
# the ABI.
joydrv_wine_program(dll_test
  tests/shared/test_main.cpp
  tests/shared/core_test.cpp
  tests/shared/copies_test.cpp
  tests/shared/conformance_test.cpp
  tests/shared/export_table_test.cpp
  tests/shared/forwarders_test.cpp
  tests/shared/all_double_forms_test.cpp
  tests/shared/single_forms_test.cpp
  tests/shared/pointer_forms_test.cpp
  tests/shared/text_forms_test.cpp
  ${JOYDRV_ABI_TEST_SOURCES})
target_compile_definitions(dll_test PRIVATE JOYDRV_DEF_PATH="${JOYDRV_DEF}")
joydrv_wine_test(NAME dll_test COMMAND dll_test ${dll} WORKING_DIRECTORY ${JOYDRV_TEST_DIR}
  TIMEOUT 600)

foreach(driver ${JOYDRV_DRIVER} ${JOYDRV_SIMULATED})
  joydrv_imports_test(${driver}_imports ${CMAKE_BINARY_DIR}/bin/${driver}.dll)
endforeach()

# What a host sees of every export with every edge argument, written by
# the same program on each ABI.
joydrv_wine_program(abi_results tests/shared/abi_results.cpp)

# The cross-ABI comparison: this build's abi_results on its driver against
# the other ABI's build of it on that ABI's driver.
if(JOYDRV_ABI_COMPARES_WITH_OTHER)
  set(JOYDRV_OTHER_ABI_BUILD ${CMAKE_SOURCE_DIR}/build/${JOYDRV_OTHER_ABI_PRESET} CACHE PATH
    "The build of the other ABI whose results this build's driver's are compared with")
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/cross_abi)
  joydrv_wine_test(NAME cross_abi
    COMMAND ${CMAKE_COMMAND} -DWINE=wine
      -DPROGRAM${JOYDRV_OTHER_ABI_BITS}=${JOYDRV_OTHER_ABI_BUILD}/bin/tests/abi_results.exe
      -DDRIVER${JOYDRV_OTHER_ABI_BITS}=${JOYDRV_OTHER_ABI_BUILD}/bin/${JOYDRV_OTHER_DRIVER}.dll
      -DPROGRAM${JOYDRV_ABI_BITS}=$<TARGET_FILE:abi_results> -DDRIVER${JOYDRV_ABI_BITS}=${dll}
      -DOUT=${CMAKE_BINARY_DIR}/cross_abi -P ${CMAKE_SOURCE_DIR}/tests/cross_abi.cmake
    TIMEOUT 600)
endif()

# The differential run of two builds of the driver (scripts/differential.sh),
# over the calls through the x87 probe. Built with the rest so that it
# keeps compiling; not a CTest test, since it needs the DLL of an older
# revision.
if(JOYDRV_ABI_X87)
  joydrv_wine_program(differential tests/x86/differential.cpp)
endif()

# The reliability tests keep their build rules in a file of their own.
include(${CMAKE_SOURCE_DIR}/cmake/reliability.cmake)

# --- what hosts link, and the hosts ----------------------------------------

# The import libraries, the C hosts that link them, and a host of the other
# architecture given this build's import library.
include(${CMAKE_SOURCE_DIR}/cmake/sdk.cmake)

# A host built for an architecture the driver does not exist for stops at
# the header with a sentence.
add_test(NAME header_refuses_arm64
  COMMAND ${JOYDRV_CLANG} --target=aarch64-w64-windows-gnu -ffreestanding -fsyntax-only
    -x c ${CMAKE_SOURCE_DIR}/include/joydrv32.h)
set_tests_properties(header_refuses_arm64 PROPERTIES
  PASS_REGULAR_EXPRESSION "joydrv32.h: the driver exists for 32-bit x86 \\(joydrv32.dll\\) and x86-64")

# The Pascal example and the host of the Pascal unit, built by Free Pascal.
include(${CMAKE_SOURCE_DIR}/cmake/pascal.cmake)

# --- the tools, and joysticks that answer ----------------------------------

include(${CMAKE_SOURCE_DIR}/cmake/tool_tests.cmake)

# The driver and a copy of it against joysticks that answer through Wine's
# own winmm.
include(${CMAKE_SOURCE_DIR}/cmake/real_joystick.cmake)
