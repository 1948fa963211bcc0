# Tools for users around the driver: the simulated-joystick build of the
# driver, the console monitor's companions (checker, C examples), the import
# library, version resources and the release ZIP, with their tests.

set(JOYDRV_DEF ${CMAKE_SOURCE_DIR}/joydrv32.def)
set(JOYDRV_TABLE ${CMAKE_SOURCE_DIR}/src/exports/export_table.h)
set(JOYDRV_GEN_DIR ${CMAKE_BINARY_DIR}/generated)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${JOYDRV_DEF})

# Tools for users around the driver: the checker and the monitor, C
# examples, the import library, version resources and the release ZIP, with
# their tests.

set(JOYDRV_TOOL_TEST_TIMEOUT 120)

joydrv_version_resource(joymon joymon.exe VFT_APP
  "\"console monitor of the channels of a joydrv32 driver\"")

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

# --- the monitor and the checker -------------------------------------------

# What every tool does with a driver: loading it and saying why it did not
# load, looking its exports up, formatting its output.
add_library(tool_support STATIC tools/common/tool_support.cpp)
target_include_directories(tool_support PUBLIC tools/common)
target_compile_options(tool_support PRIVATE ${JOYDRV_WARNINGS})

target_compile_options(joymon PRIVATE ${JOYDRV_WARNINGS})
target_link_libraries(joymon PRIVATE tool_support)
target_link_options(joymon PRIVATE -s)

# The checker: one unit per theme of check groups over the value layer.
add_executable(joycheck
  tools/joycheck/main.cpp
  tools/joycheck/values.cpp
  tools/joycheck/model.cpp
  tools/joycheck/groups_calls.cpp
  tools/joycheck/groups_forms.cpp
  tools/joycheck/groups_texts.cpp
  tools/joycheck/groups_channels.cpp)
target_include_directories(joycheck PRIVATE ${JOYDRV_INCLUDES} tools/probe)
target_compile_options(joycheck PRIVATE ${JOYDRV_WARNINGS})
target_link_libraries(joycheck PRIVATE probe tool_support)
target_link_options(joycheck PRIVATE ${JOYDRV_STATIC_LINK} -s)
joydrv_version_resource(joycheck joycheck.exe VFT_APP
  "\"conformance checker of joydrv32 drivers\"")

# --- C hosts through the header and the import library ---------------------

joydrv_c_hosts(joydrv32_sdk i686-w64-windows-gnu)

# --- a driver with planted faults, for the checker's own test --------------

# Each alias breaks one rule that one check group of joycheck covers.
file(READ ${JOYDRV_DEF} fault_def)
string(REPLACE "LIBRARY joydrv32.dll" "LIBRARY joybad32.dll" fault_def "${fault_def}")
# conventions: a stdcall name that removes nothing
string(REPLACE "\n  stdsb\n" "\n  stdsb = csb\n" fault_def "${fault_def}")
# forwarders: a read-back that reads the input instead
string(REPLACE "\n  stdrsad\n" "\n  stdrsad = stdead\n" fault_def "${fault_def}")
# all-double forms: the binary input's form gives the analog reading
string(REPLACE "\n  cebdouble\n" "\n  cebdouble = ceadouble\n" fault_def "${fault_def}")
# single forms: the constant read answers with the remembered output
string(REPLACE "\n  ceas\n" "\n  ceas = crsas\n" fault_def "${fault_def}")
# names: a relay's name query answers with an axis name
string(REPLACE "\n  cnsb\n" "\n  cnsb = cnea\n" fault_def "${fault_def}")
# exported names: a gap filled
string(APPEND fault_def "  stdrsa = stdrsb\n")
# text forms: the analog input's name query answers with a button name
string(REPLACE "\n  cneadstr\n" "\n  cneadstr = cnebstr\n" fault_def "${fault_def}")
file(CONFIGURE OUTPUT ${JOYDRV_GEN_DIR}/joybad32.def CONTENT "${fault_def}" @ONLY)

joydrv_add_driver(joybad32 sim_source.cpp DEF ${JOYDRV_GEN_DIR}/joybad32.def
  OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR})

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

foreach(driver joydrv32 joysim32)
  joydrv_wine_test(NAME joycheck_${driver} PLAIN COMMAND joycheck ${driver}.dll
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin TIMEOUT ${JOYDRV_TOOL_TEST_TIMEOUT})
endforeach()

joydrv_wine_test(NAME joycheck_catches_faults PLAIN
  COMMAND ${CMAKE_COMMAND} -DWINE=wine -DJOYCHECK=$<TARGET_FILE:joycheck>
    -DDRIVER=${JOYDRV_TEST_DIR}/joybad32.dll
    -P ${CMAKE_SOURCE_DIR}/tests/joycheck_faults.cmake
  TIMEOUT ${JOYDRV_TOOL_TEST_TIMEOUT})

# A driver that does not load: each tool says why in words and exits with 2.
foreach(tool joycheck joymon)
  joydrv_wine_test(NAME ${tool}_says_why_not_loaded PLAIN
    COMMAND sh -c "wine \"$1\" no_such_driver.dll; echo \"exit $?\"" sh $<TARGET_FILE:${tool}>
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin TIMEOUT ${JOYDRV_TOOL_TEST_TIMEOUT}
    PROPERTIES PASS_REGULAR_EXPRESSION
      "${tool}: cannot load no_such_driver.dll \\(error 126\\): the file, or a DLL it needs, was not found\nexit 2")
endforeach()

joydrv_wine_test(NAME joymon_simulated PLAIN COMMAND joymon --once joysim32.dll
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin TIMEOUT ${JOYDRV_TOOL_TEST_TIMEOUT}
  PROPERTIES PASS_REGULAR_EXPRESSION "simul.*joystick X.*bouton 9.*SA fictive.*relais D")

# Keys fed through a pipe drive the line mode as they drive the console.
joydrv_wine_test(NAME joymon_keys PLAIN
  COMMAND sh -c "printf '02++-+q' | wine \"$1\" --count 200 joysim32.dll | tail -n 1"
    sh $<TARGET_FILE:joymon>
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin TIMEOUT ${JOYDRV_TOOL_TEST_TIMEOUT}
  PROPERTIES PASS_REGULAR_EXPRESSION
    "SA fictive=0/2(\\.0+)?;.*relais A=1; relais B=0; relais C=1; relais D=0")

# --- the release package ---------------------------------------------------

install(FILES $<TARGET_FILE:joydrv32> $<TARGET_FILE:joysim32>
  $<TARGET_FILE:joymon> $<TARGET_FILE:joycheck> ${JOYDRV_DEF}
  ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE
  DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/include/joydrv32.h DESTINATION include)
install(FILES ${JOYDRV_IMPORT_LIB} DESTINATION lib)
install(FILES examples/stdcall_host.c examples/cdecl_host.c
  examples/python_host.py examples/vba_declares.bas examples/pascal_host.pas
  DESTINATION examples)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME joydrv32)
set(CPACK_PACKAGE_VENDOR "the joydrv32 developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME joydrv32-${PROJECT_VERSION}-win32)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)

joydrv_wine_test(NAME package_runs_alone PLAIN
  COMMAND ${CMAKE_COMMAND} -DCPACK=${CMAKE_CPACK_COMMAND} -DWINE=wine
    -DBUILD=${CMAKE_BINARY_DIR} -DPACKAGE=joydrv32-${PROJECT_VERSION}-win32
    -P ${CMAKE_SOURCE_DIR}/tests/package_test.cmake
  TIMEOUT ${JOYDRV_TOOL_TEST_TIMEOUT})
