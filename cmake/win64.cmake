# The 64-bit drivers for 64-bit hosts, built from the same core, adapters
# and joystick sources on the x86-64 ABI seam, with the tests that run them
# under 64-bit Wine: where a test is the same for both ABIs, one source is
# built by both builds.
set(JOYDRV_DRIVER joydrv64)
include(${CMAKE_SOURCE_DIR}/cmake/windows.cmake)
include(${CMAKE_SOURCE_DIR}/tools/abi/x86_64/sources.cmake)

joydrv_add_driver(joydrv64 winmm_source.cpp LIBS winmm)
joydrv_add_driver(joysim64 sim_source.cpp)

# The Win64 probe, which calls an export as a 64-bit host does.
add_library(probe64 STATIC ${JOYDRV_ABI_PROBE_SOURCES})
target_include_directories(probe64 PUBLIC ${JOYDRV_INCLUDES} tools/probe)

# The monitor and the checker for 64-bit drivers, and the benchmark.
joydrv_user_tools(probe64 joysim64)
include(${CMAKE_SOURCE_DIR}/cmake/bench.cmake)

# The tests of the 64-bit drivers and the package, from here on.
if(NOT JOYDRV_TESTS)
  return()
endif()

# What the 64-bit Wine tests share: the support of the 32-bit ones that does
# not depend on the x87, the MXCSR states and the host calls through the
# Win64 probe.
joydrv_test_support(wine_test_support64 probe64 ${JOYDRV_ABI_TEST_SUPPORT_SOURCES})
set(dll ${CMAKE_BINARY_DIR}/bin/joydrv64.dll)

# The core operations, the export names, the convention of every export,
# the adapters and the text forms (the sources of the 32-bit build, on the
# Win64 probe and the MXCSR states), texts ending at a page that may not be
# touched, and every export with every edge argument through the Win64
# probe in every MXCSR state.
joydrv_wine_program(dll_test ${JOYDRV_DLL_TEST_SOURCES} ${JOYDRV_ABI_TEST_SOURCES}
  tests/shared/page_end_texts_test.cpp
  ${JOYDRV_ABI_MATRIX_SOURCES})
target_compile_definitions(dll_test PRIVATE JOYDRV_DEF_PATH="${JOYDRV_DEF}")
joydrv_wine_test(NAME dll_test COMMAND dll_test ${dll} WORKING_DIRECTORY ${JOYDRV_TEST_DIR}
  TIMEOUT 300)

foreach(driver joydrv64 joysim64)
  joydrv_imports_test(${driver}_imports ${CMAKE_BINARY_DIR}/bin/${driver}.dll)
endforeach()

# Threads, allocation per call, load and unload cycles, and calls after a
# thread's detach (from a thread_local destructor, the host's own TLS
# callback and the detach of a DLL loaded before the driver).
joydrv_wine_program(reliability_threads_test
  tests/shared/test_main.cpp tests/shared/reliability_threads_test.cpp)
joydrv_wine_program(reliability_lifecycle_test tests/shared/reliability_lifecycle_test.cpp)
joydrv_wine_program(reliability_thread_end_test tests/shared/reliability_thread_end_test.cpp)
add_dependencies(reliability_thread_end_test late_caller)
joydrv_reliability_test(reliability_threads 300
  reliability_threads_test ${dll} --gtest_filter=Threads.*:Allocation.*)
joydrv_reliability_test(reliability_lifecycle 300 reliability_lifecycle_test ${dll})
joydrv_reliability_test(reliability_thread_end 300 reliability_thread_end_test ${dll})

# Faults inside the driver (a text argument in a page that may not be
# read) reach the host's vectored and structured handlers through the
# driver's unwind data; and, as the control that shows the test can fail,
# they do not once a copy of the driver has its exception directory emptied.
joydrv_wine_program(unwind_test tests/shared/unwind_test.cpp ${JOYDRV_ABI_UNWIND_SOURCES})
joydrv_reliability_test(unwind 120 unwind_test ${dll})
joydrv_wine_test(NAME unwind_needs_unwind_data
  COMMAND sh -c "wine \"$1\" --without-unwind-data \"$2\" joynounwind64.dll && wine \"$1\" joynounwind64.dll; echo \"exit $?\""
    sh $<TARGET_FILE:unwind_test> ${dll}
  WORKING_DIRECTORY ${JOYDRV_TEST_DIR}
  PROPERTIES PASS_REGULAR_EXPRESSION "could not unwind through the driver to the host's structured handler\nexit 3"
    FAIL_REGULAR_EXPRESSION "\\[       OK \\]")

# The cross-ABI comparison: the same program built for 64 bits, run on
# joydrv64.dll, against its 32-bit build run on joydrv32.dll.
joydrv_wine_program(abi_results tests/shared/abi_results.cpp)
set(JOYDRV_WIN32_BUILD ${CMAKE_SOURCE_DIR}/build/win32 CACHE PATH
  "The 32-bit build whose results the 64-bit driver's are compared with")
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/cross_abi)
joydrv_wine_test(NAME cross_abi
  COMMAND ${CMAKE_COMMAND} -DWINE=wine
    -DPROGRAM32=${JOYDRV_WIN32_BUILD}/bin/tests/abi_results.exe
    -DDRIVER32=${JOYDRV_WIN32_BUILD}/bin/joydrv32.dll
    -DPROGRAM64=$<TARGET_FILE:abi_results> -DDRIVER64=${dll}
    -DOUT=${CMAKE_BINARY_DIR}/cross_abi -P ${CMAKE_SOURCE_DIR}/tests/cross_abi.cmake
  TIMEOUT 600)

# What hosts link, the C hosts that link it, and a 32-bit host given the
# 64-bit import library.
include(${CMAKE_SOURCE_DIR}/cmake/sdk.cmake)

# The driver and a copy of it against joysticks that answer through Wine's
# own winmm.
include(${CMAKE_SOURCE_DIR}/cmake/real_joystick.cmake)

# The Pascal example, built by Free Pascal for x86_64-win64.
include(${CMAKE_SOURCE_DIR}/cmake/pascal.cmake)

# The checker's fault fixture for 64-bit drivers.
joydrv_fault_fixture(joybad64)

# The release ZIP.
joydrv_package()
