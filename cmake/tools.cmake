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
  DEPENDS ${JOYDRV_EXPORT_REFERENCE}
  VERBATIM)
add_custom_target(joydrv32_import ALL DEPENDS ${JOYDRV_IMPORT_LIB})
add_library(joydrv32_sdk INTERFACE)
target_include_directories(joydrv32_sdk INTERFACE ${CMAKE_SOURCE_DIR}/include)
target_link_libraries(joydrv32_sdk INTERFACE ${JOYDRV_IMPORT_LIB})
add_dependencies(joydrv32_sdk joydrv32_import)

# --- C hosts through the header and the import library ---------------------

joydrv_c_hosts(joydrv32_sdk i686-w64-windows-gnu)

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

joydrv_package(${JOYDRV_IMPORT_LIB})
