# Native build: unit tests of the pure logic against an in-process fake
# joystick source.
find_package(GTest REQUIRED)

add_library(joydrv_native STATIC
  ${JOYDRV_CORE_SOURCES} ${JOYDRV_EXPORT_SOURCES}
  tests/native/fake_source.cpp
  tests/native/single_thread_storage.cpp)
target_include_directories(joydrv_native PUBLIC ${JOYDRV_INCLUDES} tests/native tests/common)
target_compile_options(joydrv_native PRIVATE ${JOYDRV_WARNINGS})

# What the native tests share: the bit views and the channel rows they
# share with the Wine tests (tests/common), every export callable by its
# row, and the long double transcription the conversions are compared with.
add_library(native_test_support STATIC
  tests/native/support/native_exports.cpp
  tests/native/longdouble_oracle.cpp)
target_include_directories(native_test_support PUBLIC
  tests/native/support tests/native tests/common)
target_compile_options(native_test_support PUBLIC ${JOYDRV_WARNINGS})
target_link_libraries(native_test_support PUBLIC joydrv_native GTest::gtest_main)

add_executable(channels_test tests/native/channels_test.cpp tests/native/joystick_choice_test.cpp)
target_link_libraries(channels_test PRIVATE native_test_support)
add_test(NAME channels_test COMMAND channels_test)

# The roundings of a seam that rounds on the bits against the processor's
# own conversions.
if(JOYDRV_ABI_SEAM_ROUNDS_ON_BITS)
  add_executable(abi_test tests/native/abi_test.cpp)
  target_link_libraries(abi_test PRIVATE native_test_support)
  add_test(NAME abi_test COMMAND abi_test)
endif()

add_executable(numtext_test
  tests/native/numtext_test.cpp
  tests/native/numtext_diff_test.cpp)
target_link_libraries(numtext_test PRIVATE native_test_support)
add_test(NAME numtext_test COMMAND numtext_test)

# The Python and VBA examples declare each export as the export table says.
add_executable(example_declarations_test
  tests/native/example_declarations_test.cpp tests/common/host_examples.cpp)
target_include_directories(example_declarations_test PRIVATE ${JOYDRV_INCLUDES} tests/common)
target_compile_options(example_declarations_test PRIVATE ${JOYDRV_WARNINGS})
target_compile_definitions(example_declarations_test PRIVATE
  JOYDRV_EXAMPLES_DIR="${CMAKE_SOURCE_DIR}/examples" JOYDRV_BINDINGS_DIR="${CMAKE_SOURCE_DIR}/bindings")
target_link_libraries(example_declarations_test PRIVATE GTest::gtest_main)
add_test(NAME example_declarations_test COMMAND example_declarations_test)

# The export reference for users is written from the export table; the
# committed docs/EXPORTS.md must be what the table gives.
add_executable(export_reference tools/gen/export_reference.cpp tools/gen/bindings.cpp)
target_include_directories(export_reference PRIVATE ${JOYDRV_INCLUDES})
target_compile_options(export_reference PRIVATE ${JOYDRV_WARNINGS})
add_test(NAME export_reference_current
  COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:export_reference>
    -DCOMMITTED=${CMAKE_SOURCE_DIR}/docs/EXPORTS.md -DOUT=${CMAKE_BINARY_DIR}/EXPORTS.md
    -P ${CMAKE_SOURCE_DIR}/tests/export_reference.cmake)

# The bindings (bindings/) likewise: the committed files must be what the
# table gives.
add_test(NAME bindings_current
  COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:export_reference>
    -DCOMMITTED=${CMAKE_SOURCE_DIR}/bindings -DOUT=${CMAKE_BINARY_DIR}/bindings
    -P ${CMAKE_SOURCE_DIR}/tests/bindings_current.cmake)

# Every exported name can be found in the driver's sources by a search.
add_test(NAME export_names_found
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR}
    -P ${CMAKE_SOURCE_DIR}/tests/export_names_found.cmake)

# Writes the export reference and the bindings into the source tree from
# the table, after a change to the table:
#   cmake --build --preset host --target generated_files
add_custom_target(generated_files
  COMMAND export_reference --markdown ${CMAKE_SOURCE_DIR}/docs/EXPORTS.md
  COMMAND export_reference --bindings ${CMAKE_SOURCE_DIR}/bindings
  COMMENT "Writing docs/EXPORTS.md and bindings/ from the export table")

include(${CMAKE_SOURCE_DIR}/cmake/fuzz.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/bench.cmake)

# The Python module's loading rule, by this machine's Python.
find_program(JOYDRV_PYTHON3 python3 HINTS /usr/bin REQUIRED)
add_test(NAME python_module_loading
  COMMAND ${JOYDRV_PYTHON3} ${CMAKE_SOURCE_DIR}/tests/python/loading_test.py
    ${CMAKE_SOURCE_DIR}/bindings)

# The design page and its picture name only what exists, and the picture
# is the one drawn from its source.
find_program(JOYDRV_DOT dot DOC "Graphviz's dot, which draws docs/design.svg")
add_test(NAME design_page_current
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DDOT=${JOYDRV_DOT}
    -P ${CMAKE_SOURCE_DIR}/tests/design_paths.cmake)
