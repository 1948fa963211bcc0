# The 64-bit drivers for 64-bit hosts, built from the same core, adapters
# and joystick sources on the x86-64 ABI seam, with the first tests that run
# them under 64-bit Wine.
enable_language(ASM)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(JOYDRV_TEST_DIR ${CMAKE_BINARY_DIR}/bin/tests)
set(JOYDRV_DRIVER joydrv64)

include(${CMAKE_SOURCE_DIR}/cmake/drivers.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/wine.cmake)

joydrv_add_driver(joydrv64 winmm_source.cpp LIBS winmm)
joydrv_add_driver(joysim64 sim_source.cpp)

# The joystick test double, built for 64-bit hosts.
add_library(fake_winmm SHARED tests/win32/fake_winmm.cpp tests/win32/fake_winmm.def)
set_target_properties(fake_winmm PROPERTIES PREFIX "" OUTPUT_NAME winmm
  RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR})
target_include_directories(fake_winmm PRIVATE tests/win32)
target_compile_options(fake_winmm PRIVATE ${JOYDRV_WARNINGS} ${JOYDRV_DLL_FLAGS})
target_link_options(fake_winmm PRIVATE ${JOYDRV_STATIC_LINK})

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

add_library(probe64 STATIC tools/probe/probe_win64.S)
target_include_directories(probe64 PUBLIC ${JOYDRV_INCLUDES} tools/probe)

# The core operations and the export names of the 64-bit driver, through the
# same test sources as the 32-bit one, and every export through the Win64
# probe, called as a 64-bit host calls them.
add_executable(dll_test
  tests/win32/test_main.cpp
  tests/win32/support/dll_fixture.cpp
  tests/win32/core_test.cpp
  tests/win32/export_table_test.cpp
  tests/win64/reliability_matrix_test.cpp
  tests/win32/support/edge_args.cpp
  tests/win32/support/exception_watch.cpp
  tests/win32/support/page_end.cpp)
set_target_properties(dll_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR})
target_include_directories(dll_test PRIVATE ${JOYDRV_INCLUDES}
  tests/win32/support tests/win32 tests/common)
target_compile_options(dll_test PRIVATE ${JOYDRV_WARNINGS})
target_compile_definitions(dll_test PRIVATE JOYDRV_DEF_PATH="${JOYDRV_DEF}")
target_link_libraries(dll_test PRIVATE probe64 GTest::gtest)
target_link_options(dll_test PRIVATE ${JOYDRV_STATIC_LINK})
add_dependencies(dll_test joydrv64 fake_winmm)

joydrv_wine_test(NAME dll_test COMMAND dll_test ${CMAKE_BINARY_DIR}/bin/joydrv64.dll
  WORKING_DIRECTORY ${JOYDRV_TEST_DIR} TIMEOUT 300)

foreach(driver joydrv64 joysim64)
  add_test(NAME ${driver}_imports
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=x86_64-w64-mingw32-objdump
      -DDLL=${CMAKE_BINARY_DIR}/bin/${driver}.dll
      -P ${CMAKE_SOURCE_DIR}/tests/check_imports.cmake)
endforeach()

# Calls after a thread's detach: from a thread_local destructor, the host's
# own TLS callback and the detach of a DLL loaded before the driver, through
# the same test as for 32 bits.
add_library(late_caller SHARED tests/win32/late_caller_dll.cpp)
set_target_properties(late_caller PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR})
target_include_directories(late_caller PRIVATE ${JOYDRV_INCLUDES} tests/win32 tests/common)
target_compile_options(late_caller PRIVATE ${JOYDRV_WARNINGS})
target_link_options(late_caller PRIVATE ${JOYDRV_STATIC_LINK})
add_executable(reliability_thread_end_test
  tests/win32/reliability_thread_end_test.cpp
  tests/win32/support/dll_fixture.cpp
  tests/win32/support/exception_watch.cpp
  tests/win32/support/memory_census.cpp)
set_target_properties(reliability_thread_end_test PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR})
target_include_directories(reliability_thread_end_test PRIVATE ${JOYDRV_INCLUDES}
  tests/win32/support tests/win32 tests/common)
target_compile_options(reliability_thread_end_test PRIVATE ${JOYDRV_WARNINGS})
target_link_libraries(reliability_thread_end_test PRIVATE GTest::gtest)
target_link_options(reliability_thread_end_test PRIVATE ${JOYDRV_STATIC_LINK})
add_dependencies(reliability_thread_end_test joydrv64 fake_winmm late_caller)
joydrv_wine_test(NAME reliability_thread_end
  COMMAND reliability_thread_end_test ${CMAKE_BINARY_DIR}/bin/joydrv64.dll
  WORKING_DIRECTORY ${JOYDRV_TEST_DIR} TIMEOUT 300)

# The cross-ABI comparison: the same program built for 64 bits, run on
# joydrv64.dll, against its 32-bit build run on joydrv32.dll.
add_executable(abi_results
  tests/win32/abi_results.cpp
  tests/win32/support/dll_fixture.cpp
  tests/win32/support/edge_args.cpp
  tests/win32/support/page_end.cpp)
set_target_properties(abi_results PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR})
target_include_directories(abi_results PRIVATE ${JOYDRV_INCLUDES}
  tests/win32/support tests/win32 tests/common)
target_compile_options(abi_results PRIVATE ${JOYDRV_WARNINGS})
target_link_libraries(abi_results PRIVATE probe64 GTest::gtest)
target_link_options(abi_results PRIVATE ${JOYDRV_STATIC_LINK})
add_dependencies(abi_results joydrv64 fake_winmm)
set(JOYDRV_WIN32_BUILD ${CMAKE_SOURCE_DIR}/build/win32 CACHE PATH
  "The 32-bit build whose results the 64-bit driver's are compared with")
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/cross_abi)
joydrv_wine_test(NAME cross_abi
  COMMAND ${CMAKE_COMMAND} -DWINE=wine
    -DPROGRAM32=${JOYDRV_WIN32_BUILD}/bin/tests/abi_results.exe
    -DDRIVER32=${JOYDRV_WIN32_BUILD}/bin/joydrv32.dll
    -DPROGRAM64=$<TARGET_FILE:abi_results> -DDRIVER64=${CMAKE_BINARY_DIR}/bin/joydrv64.dll
    -DOUT=${CMAKE_BINARY_DIR}/cross_abi -P ${CMAKE_SOURCE_DIR}/tests/cross_abi.cmake
  TIMEOUT 600)

# C hosts of the 64-bit driver through the header and its import library
# (the linker's libjoydrv64.dll.a: on 64-bit Windows the names are not
# decorated): the header host, by GCC and by Clang, and the two examples.
add_library(joydrv64_sdk INTERFACE)
target_include_directories(joydrv64_sdk INTERFACE ${CMAKE_SOURCE_DIR}/include)
target_link_libraries(joydrv64_sdk INTERFACE joydrv64)

add_executable(header_host_gcc tests/win32/header_host.c)
target_compile_options(header_host_gcc PRIVATE -O0 -std=c99 -Wall -Wextra -Werror)
target_link_libraries(header_host_gcc PRIVATE joydrv64_sdk)
target_link_options(header_host_gcc PRIVATE ${JOYDRV_STATIC_LINK})
set(header_hosts header_host_gcc)
find_program(JOYDRV_CLANG clang)
if(JOYDRV_CLANG)
  set(clang_obj ${JOYDRV_GEN_DIR}/header_host_clang.o)
  add_custom_command(OUTPUT ${clang_obj}
    COMMAND ${JOYDRV_CLANG} --target=x86_64-w64-windows-gnu -O0 -std=c99
      -Wall -Wextra -Werror -I${CMAKE_SOURCE_DIR}/include
      -c ${CMAKE_SOURCE_DIR}/tests/win32/header_host.c -o ${clang_obj}
    DEPENDS ${CMAKE_SOURCE_DIR}/tests/win32/header_host.c ${CMAKE_SOURCE_DIR}/include/joydrv32.h
    VERBATIM)
  add_executable(header_host_clang ${clang_obj})
  set_target_properties(header_host_clang PROPERTIES LINKER_LANGUAGE C)
  target_link_libraries(header_host_clang PRIVATE joydrv64_sdk)
  target_link_options(header_host_clang PRIVATE ${JOYDRV_STATIC_LINK})
  list(APPEND header_hosts header_host_clang)
else()
  message(WARNING "clang not found: the header is compiled by GCC only")
endif()
foreach(host IN LISTS header_hosts)
  joydrv_wine_test(NAME ${host} PLAIN COMMAND ${host} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    PROPERTIES PASS_REGULAR_EXPRESSION "header_host: ok")
endforeach()

foreach(example stdcall_host cdecl_host)
  add_executable(${example} examples/${example}.c)
  target_compile_options(${example} PRIVATE -std=c99 -Wall -Wextra -Werror)
  target_link_libraries(${example} PRIVATE joydrv64_sdk)
  target_link_options(${example} PRIVATE ${JOYDRV_STATIC_LINK})
  joydrv_wine_test(NAME example_${example} PLAIN COMMAND ${example}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endforeach()

# The monitor for 64-bit drivers, on the simulated joystick.
add_library(tool_support STATIC tools/common/tool_support.cpp)
target_include_directories(tool_support PUBLIC tools/common)
target_compile_options(tool_support PRIVATE ${JOYDRV_WARNINGS})
add_executable(joymon tools/joymon.cpp)
target_include_directories(joymon PRIVATE ${JOYDRV_INCLUDES})
target_compile_options(joymon PRIVATE ${JOYDRV_WARNINGS})
target_link_libraries(joymon PRIVATE tool_support)
target_link_options(joymon PRIVATE ${JOYDRV_STATIC_LINK} -s)
joydrv_version_resource(joymon joymon.exe VFT_APP
  "\"console monitor of the channels of a joydrv64 driver\"")
joydrv_wine_test(NAME joymon_simulated PLAIN COMMAND joymon --once joysim64.dll
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
  PROPERTIES PASS_REGULAR_EXPRESSION "simul.*joystick X.*bouton 9.*SA fictive.*relais D")
joydrv_wine_test(NAME joymon_keys PLAIN
  COMMAND sh -c "printf '02++-+q' | wine \"$1\" --count 200 joysim64.dll | tail -n 1"
    sh $<TARGET_FILE:joymon>
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
  PROPERTIES PASS_REGULAR_EXPRESSION
    "SA fictive=0/2(\\.0+)?;.*relais A=1; relais B=0; relais C=1; relais D=0")

# Threads, allocation per call, load and unload cycles: the same sources as
# for 32 bits.
set(JOYDRV_WIN64_SUPPORT
  tests/win32/support/dll_fixture.cpp
  tests/win32/support/exception_watch.cpp
  tests/win32/support/memory_census.cpp)
foreach(program reliability_threads_test reliability_lifecycle_test)
  if(program STREQUAL "reliability_threads_test")
    add_executable(${program} tests/win32/test_main.cpp tests/win32/reliability_threads_test.cpp
      ${JOYDRV_WIN64_SUPPORT})
  else()
    add_executable(${program} tests/win32/reliability_lifecycle_test.cpp ${JOYDRV_WIN64_SUPPORT})
  endif()
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR})
  target_include_directories(${program} PRIVATE ${JOYDRV_INCLUDES} tools/probe
    tests/win32/support tests/win32 tests/common)
  target_compile_options(${program} PRIVATE ${JOYDRV_WARNINGS})
  target_link_libraries(${program} PRIVATE GTest::gtest)
  target_link_options(${program} PRIVATE ${JOYDRV_STATIC_LINK})
  add_dependencies(${program} joydrv64 fake_winmm)
endforeach()
joydrv_wine_test(NAME reliability_threads
  COMMAND reliability_threads_test ${CMAKE_BINARY_DIR}/bin/joydrv64.dll
    --gtest_filter=Threads.*:Allocation.*
  WORKING_DIRECTORY ${JOYDRV_TEST_DIR} TIMEOUT 300)
joydrv_wine_test(NAME reliability_lifecycle
  COMMAND reliability_lifecycle_test ${CMAKE_BINARY_DIR}/bin/joydrv64.dll
  WORKING_DIRECTORY ${JOYDRV_TEST_DIR} TIMEOUT 300)

include(${CMAKE_SOURCE_DIR}/cmake/bench.cmake)
