# Reliability tests of the shipped DLL under Wine: every export in every
# floating-point state of the ABI with edge arguments, texts at the end of
# committed memory, threads, allocation per call, load/unload cycles, calls
# after a thread's detach and a fault inside the driver.
# docs/RELIABILITY.md gives the figures and the commands. Each runs on
# the build's driver, dll (set in cmake/wine_tests.cmake).

# Runs with the DLL loaded once, through the shared test fixture: the
# ABI's floating-point matrix and texts at a page end, then the threads
# and the allocation per call.
joydrv_wine_program(reliability_test
  tests/shared/test_main.cpp
  ${JOYDRV_ABI_MATRIX_SOURCES}
  tests/shared/page_end_texts_test.cpp
  tests/shared/reliability_threads_test.cpp)
joydrv_reliability_test(reliability_fp_matrix 300
  reliability_test ${dll} --gtest_filter=-Threads.*:Allocation.*)
joydrv_reliability_test(reliability_threads 300
  reliability_test ${dll} --gtest_filter=Threads.*:Allocation.*)

# Loads and unloads the DLL itself, so it has a main of its own.
joydrv_wine_program(reliability_lifecycle_test tests/shared/reliability_lifecycle_test.cpp)
joydrv_reliability_test(reliability_lifecycle 300 reliability_lifecycle_test ${dll})

# Calls after the driver's thread detach: a host whose thread_local
# destructors and TLS callback call the driver, and a helper DLL, loaded
# before the driver, that calls it from its own DLL_THREAD_DETACH.
joydrv_wine_program(reliability_thread_end_test tests/shared/reliability_thread_end_test.cpp)
add_dependencies(reliability_thread_end_test late_caller)
joydrv_reliability_test(reliability_thread_end 300 reliability_thread_end_test ${dll})

# A fault inside the driver (a text argument in a page that may not be
# read) reaches the host's vectored handler and then the structured handler
# of its own frame, and the driver carries on in the same thread.
joydrv_wine_program(unwind_test tests/shared/unwind_test.cpp ${JOYDRV_ABI_UNWIND_SOURCES})
joydrv_reliability_test(unwind 120 unwind_test ${dll})

# Where the system reaches the host's handler through the driver's unwind
# data: as the control that shows the test can fail, it does not once a
# copy of the driver has its exception directory emptied.
if(JOYDRV_ABI_UNWIND_DATA)
  set(copy joynounwind${JOYDRV_ABI_BITS}.dll)
  joydrv_wine_test(NAME unwind_needs_unwind_data
    COMMAND sh -c "wine \"$1\" --without-unwind-data \"$2\" ${copy} && wine \"$1\" ${copy}; echo \"exit $?\""
      sh $<TARGET_FILE:unwind_test> ${dll}
    WORKING_DIRECTORY ${JOYDRV_TEST_DIR}
    PROPERTIES PASS_REGULAR_EXPRESSION "could not unwind through the driver to the host's structured handler\nexit 3"
      FAIL_REGULAR_EXPRESSION "\\[       OK \\]")
endif()

# The fallback block: a build of the driver whose storage services fail,
# one named by JOYDRV_STORAGE_FAULT at load, against the shipped driver;
# and the thread-end calls with a loader that gives no static TLS.
set(failing joyfail${JOYDRV_ABI_BITS})
joydrv_add_driver(${failing} winmm_source.cpp LIBS winmm
  STORAGE_SYSTEM tests/shared/failing_storage_system.cpp OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR})
joydrv_wine_program(reliability_fallback_test
  tests/shared/test_main.cpp tests/shared/reliability_fallback_test.cpp)
add_dependencies(reliability_fallback_test ${failing})
add_dependencies(reliability_thread_end_test ${failing})
joydrv_reliability_test(reliability_fallback 300 reliability_fallback_test ${dll})
joydrv_reliability_test(reliability_thread_end_no_static_tls 300
  reliability_thread_end_test ${JOYDRV_TEST_DIR}/${failing}.dll)
set_tests_properties(reliability_thread_end_no_static_tls PROPERTIES
  ENVIRONMENT "${JOYDRV_WINE_ENV};JOYDRV_STORAGE_FAULT=static_tls")
