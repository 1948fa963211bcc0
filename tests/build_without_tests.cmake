# Configures the source tree as scripts/run.sh does, with JOYDRV_TESTS off
# and GoogleTest's source pointed at nothing, and builds what it runs: the
# configure must look up neither GoogleTest nor a native compiler, define
# no test, and build the driver, its simulated joystick and the monitor.
#   cmake -DSOURCE=<tree> -DBUILD=<empty dir> -DGENERATOR=<generator>
#         -DTOOLCHAIN=<toolchain file> -DDRIVER=joydrv32|joydrv64 -DSIMULATED=joysim32|joysim64
#         -P build_without_tests.cmake
file(REMOVE_RECURSE ${BUILD})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} -G ${GENERATOR}
    -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DCMAKE_BUILD_TYPE=Release -DJOYDRV_TESTS=OFF
    -DJOYDRV_GTEST_SOURCE=${BUILD}/no_googletest
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configure without the tests failed:\n${out}")
endif()
file(READ ${BUILD}/CMakeCache.txt cache)
if(cache MATCHES "JOYDRV_HOST_CXX:")
  message(FATAL_ERROR "configure without the tests looked for a native compiler")
endif()
if(NOT out MATCHES "not used by the project:[ \n]*JOYDRV_GTEST_SOURCE")
  message(FATAL_ERROR "configure without the tests used JOYDRV_GTEST_SOURCE:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} -N WORKING_DIRECTORY ${BUILD}
  OUTPUT_VARIABLE out)
if(NOT out MATCHES "Total Tests: 0")
  message(FATAL_ERROR "configure without the tests defined tests:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${DRIVER} ${SIMULATED} joymon
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the drivers and the monitor did not build without the tests:\n${out}")
endif()

# Such a build has no package: cpack stops and says how to make one,
# rather than writing an empty ZIP.
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} --config ${BUILD}/CPackConfig.cmake
  WORKING_DIRECTORY ${BUILD} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(GLOB zips ${BUILD}/package/*.zip)
# CMake wraps the message at a width, where the build folder's path decides
# the breaks: the words are matched with the line breaks taken out.
string(REGEX REPLACE "[ \n]+" " " flat "${out}")
if(rc EQUAL 0 OR zips OR NOT flat MATCHES "Build the package with: cmake --preset")
  message(FATAL_ERROR "cpack without the tests did not stop with what to do (exit ${rc}, ${zips}):\n${out}")
endif()
