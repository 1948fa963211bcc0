# Tools for users around the 32-bit driver: the monitor and the checker,
# the C examples, the import library, version resources and the release ZIP,
# with their tests.

set(JOYDRV_DEF ${CMAKE_SOURCE_DIR}/joydrv32.def)
set(JOYDRV_TABLE ${CMAKE_SOURCE_DIR}/src/exports/export_table.h)
set(JOYDRV_GEN_DIR ${CMAKE_BINARY_DIR}/generated)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${JOYDRV_DEF})

set(JOYDRV_TOOL_TEST_TIMEOUT 120)

# --- the monitor and the checker -------------------------------------------

joydrv_user_tools(probe joysim32)

# Without the tests the tools are all: the rest needs GoogleTest or a
# native compiler.
if(NOT JOYDRV_TESTS)
  return()
endif()

# The export reference and the import library's names come from the export
# table through a small generator, built for this machine.
find_program(JOYDRV_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
set(JOYDRV_EXPORT_REFERENCE ${JOYDRV_GEN_DIR}/export_reference)
add_custom_command(OUTPUT ${JOYDRV_EXPORT_REFERENCE}
  COMMAND ${JOYDRV_HOST_CXX} -std=c++17 -O1 -I${CMAKE_SOURCE_DIR}/src
    -I${CMAKE_SOURCE_DIR}/include ${CMAKE_SOURCE_DIR}/tools/gen/export_reference.cpp
    -o ${JOYDRV_EXPORT_REFERENCE}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen/export_reference.cpp
    ${CMAKE_SOURCE_DIR}/src/exports/export_table.h
    ${CMAKE_SOURCE_DIR}/src/exports/export_info.h
    ${CMAKE_SOURCE_DIR}/src/core/core_ops.h
  VERBATIM)

# --- the import library for hosts that link against the header ------------

set(JOYDRV_SDK_DIR ${CMAKE_BINARY_DIR}/sdk)
set(JOYDRV_IMPORT_DEF ${JOYDRV_GEN_DIR}/joydrv32_import.def)
set(JOYDRV_IMPORT_LIB ${JOYDRV_SDK_DIR}/libjoydrv32.dll.a)
add_custom_command(OUTPUT ${JOYDRV_IMPORT_LIB}
  COMMAND ${JOYDRV_EXPORT_REFERENCE} --import-def joydrv32.dll ${JOYDRV_IMPORT_DEF}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${JOYDRV_SDK_DIR}
  COMMAND i686-w64-mingw32-dlltool --kill-at -d ${JOYDRV_IMPORT_DEF}
    -D joydrv32.dll -l ${JOYDRV_IMPORT_LIB}
  COMMAND ${JOYDRV_ADD_MARKER} ${JOYDRV_IMPORT_LIB} $<TARGET_OBJECTS:import_marker>
  DEPENDS ${JOYDRV_EXPORT_REFERENCE} import_marker $<TARGET_OBJECTS:import_marker>
  VERBATIM COMMAND_EXPAND_LISTS)
add_custom_target(joydrv32_import ALL DEPENDS ${JOYDRV_IMPORT_LIB})
# What a 64-bit linker given -ljoydrv32 finds after skipping the 32-bit
# library: a linker script that says which library it needs.
set(JOYDRV_WRONG_ARCH_SCRIPT ${JOYDRV_SDK_DIR}/libjoydrv32.a)
configure_file(tools/gen/wrong_architecture.ld ${JOYDRV_WRONG_ARCH_SCRIPT} COPYONLY)
add_library(joydrv32_sdk INTERFACE)
target_include_directories(joydrv32_sdk INTERFACE ${CMAKE_SOURCE_DIR}/include)
target_link_libraries(joydrv32_sdk INTERFACE ${JOYDRV_IMPORT_LIB})
add_dependencies(joydrv32_sdk joydrv32_import)

# --- C hosts through the header and the import library ---------------------

joydrv_c_hosts(joydrv32_sdk i686-w64-windows-gnu)
# Given the library's path, the 64-bit linker drops it without a word and
# leaves the marker undefined; searching with -l, it reads the script.
joydrv_wrong_library_test(${JOYDRV_IMPORT_LIB} x86_64-w64-mingw32-gcc
  "undefined reference to `joydrv_link_error_this_host_is_64_bit_use_libjoydrv64_dll_a'"
  "link this 64-bit host with libjoydrv64.dll.a")
# A host built for an architecture the driver does not exist for stops at
# the header with a sentence.
if(JOYDRV_CLANG)
  add_test(NAME header_refuses_arm64
    COMMAND ${JOYDRV_CLANG} --target=aarch64-w64-windows-gnu -ffreestanding -fsyntax-only
      -x c ${CMAKE_SOURCE_DIR}/include/joydrv32.h)
  set_tests_properties(header_refuses_arm64 PROPERTIES
    PASS_REGULAR_EXPRESSION "joydrv32.h: the driver exists for 32-bit x86 \\(joydrv32.dll\\) and x86-64")
endif()

# --- a driver with planted faults, for the checker's own test --------------

joydrv_fault_fixture(joybad32)

# --- tests of the tools ----------------------------------------------------

add_executable(tools_test tests/win32/tools_test.cpp)
set_target_properties(tools_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR})
target_include_directories(tools_test PRIVATE ${JOYDRV_INCLUDES})
target_compile_definitions(tools_test PRIVATE JOYDRV_VERSION="${PROJECT_VERSION}")
target_link_libraries(tools_test PRIVATE GTest::gtest version)
target_link_options(tools_test PRIVATE ${JOYDRV_STATIC_LINK})
add_dependencies(tools_test joydrv32 joysim32 joymon joycheck)
joydrv_wine_test(NAME tools_test PLAIN COMMAND tools_test ${CMAKE_BINARY_DIR}/bin
  TIMEOUT ${JOYDRV_TOOL_TEST_TIMEOUT})

# --- the release package ---------------------------------------------------

# The 32-bit ZIP also holds the linker script that tells a 64-bit linker
# asked for -ljoydrv32 which library it wants.
joydrv_package(${JOYDRV_IMPORT_LIB} ${JOYDRV_WRONG_ARCH_SCRIPT})
