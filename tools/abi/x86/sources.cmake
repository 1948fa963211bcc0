# The files of the tools and tests that are 32-bit x86's own, included by
# the ABI's facts file cmake/abi/x86.cmake; tools/abi/x86_64/sources.cmake
# names the same lists for x86-64. Paths are relative to the source tree.
#   JOYDRV_ABI_PROBE_SOURCES         the probe library: the assembly probe and
#                                    the floating-point states
#   JOYDRV_ABI_TEST_SUPPORT_SOURCES  the ABI's part of the Wine tests' support
#   JOYDRV_ABI_TEST_SOURCES          dll_test's tests of this ABI alone
#   JOYDRV_ABI_MATRIX_SOURCES        every export with every edge argument in
#                                    every floating-point state
#   JOYDRV_ABI_UNWIND_SOURCES        the host frame of unwind_test
set(JOYDRV_ABI_PROBE_SOURCES tools/abi/x86/probe.S tools/abi/x86/fp_states.cpp)
set(JOYDRV_ABI_TEST_SUPPORT_SOURCES
  tools/abi/x86/host_calls.cpp
  tools/abi/x86/probe_calls.cpp
  tools/abi/x86/fp_context.cpp)
set(JOYDRV_ABI_TEST_SOURCES tests/x86/convention_test.cpp)
set(JOYDRV_ABI_MATRIX_SOURCES tests/x86/reliability_matrix_test.cpp)
set(JOYDRV_ABI_UNWIND_SOURCES tests/x86/guarded_call.S tests/x86/guarded_frame.cpp)
