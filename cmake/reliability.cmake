# Reliability tests of the shipped DLL under Wine: every export in every x87
# state with edge arguments, texts at the end of committed memory, threads,
# allocation per call, and load/unload cycles. docs/RELIABILITY.md gives the
# figures and the commands.

# Runs with the DLL loaded once, through the shared test fixture.
add_executable(reliability_test
  tests/win32/dll_fixture.cpp
  tests/win32/reliability_matrix_test.cpp
  tests/win32/reliability_threads_test.cpp)
set_target_properties(reliability_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR})
target_include_directories(reliability_test PRIVATE ${JOYDRV_INCLUDES} tools/probe tests/win32)
target_link_libraries(reliability_test PRIVATE probe GTest::gtest)
target_link_options(reliability_test PRIVATE ${JOYDRV_STATIC_LINK})
add_dependencies(reliability_test joydrv32 fake_winmm)

# Loads and unloads the DLL itself, so it has a main of its own.
add_executable(reliability_lifecycle_test tests/win32/reliability_lifecycle_test.cpp)
set_target_properties(reliability_lifecycle_test PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR})
target_include_directories(reliability_lifecycle_test PRIVATE ${JOYDRV_INCLUDES} tests/win32)
target_link_libraries(reliability_lifecycle_test PRIVATE GTest::gtest)
target_link_options(reliability_lifecycle_test PRIVATE ${JOYDRV_STATIC_LINK})
add_dependencies(reliability_lifecycle_test joydrv32 fake_winmm)

set(dll ${CMAKE_BINARY_DIR}/bin/joydrv32.dll)
add_test(NAME reliability_fp_matrix
  COMMAND reliability_test ${dll} --gtest_filter=FloatingPointMatrix.*:TextArguments.*)
add_test(NAME reliability_threads
  COMMAND reliability_test ${dll} --gtest_filter=Threads.*:Allocation.*)
add_test(NAME reliability_lifecycle COMMAND reliability_lifecycle_test ${dll})
set_tests_properties(reliability_fp_matrix reliability_threads reliability_lifecycle
  PROPERTIES ENVIRONMENT "${JOYDRV_WINE_ENV}" FIXTURES_REQUIRED wine
    WORKING_DIRECTORY ${JOYDRV_TEST_DIR} TIMEOUT 300 LABELS reliability)
