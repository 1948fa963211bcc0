# The files of the tools and tests that are x86-64's own, included by
# cmake/abi/x86_64.cmake; the lists are those tools/abi/x86/sources.cmake
# describes.
set(JOYDRV_ABI_PROBE_SOURCES tools/abi/x86_64/probe.S tools/abi/x86_64/fp_states.cpp)
set(JOYDRV_ABI_TEST_SUPPORT_SOURCES
  tools/abi/x86_64/host_calls.cpp
  tools/abi/x86_64/fp_context.cpp)
set(JOYDRV_ABI_TEST_SOURCES tests/x86_64/convention_test.cpp)
set(JOYDRV_ABI_MATRIX_SOURCES tests/x86_64/reliability_matrix_test.cpp)
set(JOYDRV_ABI_UNWIND_SOURCES tests/x86_64/guarded_call.S tests/x86_64/guarded_frame.cpp)
