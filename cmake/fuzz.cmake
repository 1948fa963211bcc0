# Fuzz targets of the number/text conversions and the text forms, built by
# the fuzz preset with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer. CTest runs each for JOYDRV_FUZZ_SECONDS from
# the seed corpus in tests/fuzz/corpus/<target>; docs/RELIABILITY.md gives
# the command for longer runs.
option(JOYDRV_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(NOT JOYDRV_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "JOYDRV_FUZZ needs clang (libFuzzer): use the fuzz preset")
endif()
set(JOYDRV_FUZZ_SECONDS 60 CACHE STRING "Seconds each fuzz target runs in CTest")

set(JOYDRV_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all)

# The library as the native tests build it, instrumented for coverage and
# the sanitizers, with the long double transcription beside it.
add_library(joydrv_fuzzed STATIC
  ${JOYDRV_CORE_SOURCES} ${JOYDRV_EXPORT_SOURCES}
  tests/native/fake_source.cpp
  tests/native/single_thread_storage.cpp
  tests/native/longdouble_oracle.cpp)
target_include_directories(joydrv_fuzzed PUBLIC ${JOYDRV_INCLUDES} tests/native tests/common)
target_compile_options(joydrv_fuzzed PUBLIC -g -fsanitize=fuzzer-no-link ${JOYDRV_SANITIZERS})

foreach(target read_number_fuzz write_number_fuzz)
  add_executable(${target} tests/fuzz/${target}.cpp)
  target_link_libraries(${target} PRIVATE joydrv_fuzzed)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer ${JOYDRV_SANITIZERS})

  # The seeds stay untouched: new inputs go to a corpus in the build tree,
  # and any failing input is saved beside it.
  set(work ${CMAKE_BINARY_DIR}/fuzz/${target})
  file(MAKE_DIRECTORY ${work}/corpus)
  set(seeds ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${target})
  add_test(NAME ${target}_seeds COMMAND ${target} -runs=0 ${seeds})
  add_test(NAME ${target}
    COMMAND ${target} -max_total_time=${JOYDRV_FUZZ_SECONDS} -timeout=10
      -print_final_stats=1 -artifact_prefix=${work}/ ${work}/corpus ${seeds})
  math(EXPR timeout "${JOYDRV_FUZZ_SECONDS} + 120")
  set_tests_properties(${target}_seeds ${target} PROPERTIES LABELS fuzz TIMEOUT ${timeout})
endforeach()
