# Benchmarks. The Windows build makes joybench.exe and the instant joystick
# double it runs beside (bin/bench/winmm.dll); the native build makes the
# Google Benchmark of the conversion core. scripts/bench.sh builds and runs
# both; CTest runs each for a few iterations only, with no timing judged.
# JOYDRV_DRIVER names the driver of the Windows build (joydrv32, joydrv64).
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(JOYDRV_BENCH_DIR ${CMAKE_BINARY_DIR}/bin/bench)

  # The instant double: a stand-in winmm.dll whose queries return at once.
  add_library(instant_winmm SHARED bench/instant_winmm.cpp bench/instant_winmm.def)
  set_target_properties(instant_winmm PROPERTIES PREFIX "" OUTPUT_NAME winmm
    RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_BENCH_DIR})
  target_include_directories(instant_winmm PRIVATE ${JOYDRV_INCLUDES} tests/common)
  target_compile_options(instant_winmm PRIVATE ${JOYDRV_WARNINGS} ${JOYDRV_DLL_FLAGS})
  target_link_options(instant_winmm PRIVATE ${JOYDRV_STATIC_LINK} -Wl,--enable-stdcall-fixup)

  # The floor of the reads: a hand-written minimal reader under the driver's
  # names and conventions, importing whichever winmm the run loads.
  add_library(floor_reader SHARED bench/floor_reader.cpp bench/floor_reader.def)
  set_target_properties(floor_reader PROPERTIES PREFIX "" OUTPUT_NAME joyfloor
    RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_BENCH_DIR})
  target_include_directories(floor_reader PRIVATE ${JOYDRV_INCLUDES})
  target_compile_options(floor_reader PRIVATE ${JOYDRV_WARNINGS} ${JOYDRV_DLL_FLAGS})
  target_link_options(floor_reader PRIVATE ${JOYDRV_STATIC_LINK} -Wl,--enable-stdcall-fixup)
  target_link_libraries(floor_reader PRIVATE winmm)

  # The conversions are compiled in from the driver's own sources, with the
  # driver's flags, so that they can be timed without an export of their own.
  add_executable(joybench bench/joybench/main.cpp bench/joybench/options.cpp
    bench/joybench/modules.cpp bench/joybench/loops.cpp bench/joybench/cases.cpp
    bench/joybench/statistics.cpp bench/joybench/measure.cpp bench/joybench/checks.cpp
    bench/joybench/report.cpp src/numbers/numtext.cpp src/numbers/ext80.cpp)
  set_target_properties(joybench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_BENCH_DIR})
  target_include_directories(joybench PRIVATE ${JOYDRV_INCLUDES} bench tests/common)
  target_compile_options(joybench PRIVATE ${JOYDRV_WARNINGS} ${JOYDRV_DLL_FLAGS})
  target_link_options(joybench PRIVATE ${JOYDRV_STATIC_LINK})
  add_dependencies(joybench ${JOYDRV_DRIVER} instant_winmm floor_reader)

  if(JOYDRV_TESTS)
    # Smoke runs, beside the double and against Wine's own winmm, each
    # writing its results; the tables are then made from them, so that a
    # table of docs/PERFORMANCE.md without a case in joybench fails here.
    set(results ${CMAKE_BINARY_DIR}/bench_smoke)
    add_test(NAME joybench_smoke
      COMMAND joybench --smoke --dll ${CMAKE_BINARY_DIR}/bin/${JOYDRV_DRIVER}.dll
        --baseline ${CMAKE_BINARY_DIR}/bin/${JOYDRV_DRIVER}.dll --results ${results}_standin.tsv
      WORKING_DIRECTORY ${JOYDRV_BENCH_DIR})
    set_tests_properties(joybench_smoke PROPERTIES ENVIRONMENT "${JOYDRV_WINE_ENV}"
      FIXTURES_REQUIRED wine FIXTURES_SETUP bench_results TIMEOUT 300)
    add_test(NAME joybench_platform_smoke
      COMMAND joybench --smoke --platform --dll ${CMAKE_BINARY_DIR}/bin/${JOYDRV_DRIVER}.dll
        --results ${results}_platform.tsv
      WORKING_DIRECTORY ${JOYDRV_BENCH_DIR})
    set_tests_properties(joybench_platform_smoke PROPERTIES ENVIRONMENT "${JOYDRV_PLAIN_WINE_ENV}"
      FIXTURES_REQUIRED wine FIXTURES_SETUP bench_results TIMEOUT 300)
    set(tables "awk -f scripts/bench-tables.awk \"$1\"_standin.tsv \"$1\"_platform.tsv >\"$1\".md")
    set(splice "awk -v mode=splice -v tables=\"$1\".md -f scripts/bench-tables.awk docs/PERFORMANCE.md")
    add_test(NAME bench_tables COMMAND sh -c "${tables} && ${splice} >/dev/null" sh ${results}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    set_tests_properties(bench_tables PROPERTIES FIXTURES_REQUIRED bench_results)
  endif()
else()
  find_package(benchmark REQUIRED)
  add_executable(numtext_bench bench/numtext_bench.cpp)
  target_link_libraries(numtext_bench PRIVATE joydrv_native benchmark::benchmark)
  target_compile_options(numtext_bench PRIVATE ${JOYDRV_WARNINGS})
  add_test(NAME numtext_bench_smoke
    COMMAND numtext_bench --smoke --benchmark_min_time=0.0001)
  set_tests_properties(numtext_bench_smoke PROPERTIES TIMEOUT 300)
endif()
