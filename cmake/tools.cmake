# What the 32-bit build adds around its driver: the tools for users (the
# monitor, the checker and the panel, joydrv_user_tools), what hosts link
# and the C hosts that link it (sdk.cmake), the checker's fault fixture,
# the tools' own tests and the release ZIP. cmake/win64.cmake states the
# same for the 64-bit build.

set(JOYDRV_DEF ${CMAKE_SOURCE_DIR}/joydrv32.def)
set(JOYDRV_GEN_DIR ${CMAKE_BINARY_DIR}/generated)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${JOYDRV_DEF})

set(JOYDRV_TOOL_TEST_TIMEOUT 120)

# --- the monitor, the checker and the panel --------------------------------

joydrv_user_tools(probe joysim32)

# Without the tests the tools are all: the rest needs GoogleTest or a
# native compiler.
if(NOT JOYDRV_TESTS)
  return()
endif()

# What hosts link, and the C hosts that link it.
include(${CMAKE_SOURCE_DIR}/cmake/sdk.cmake)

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

add_executable(tools_test tests/shared/tools_test.cpp)
set_target_properties(tools_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR})
target_include_directories(tools_test PRIVATE ${JOYDRV_INCLUDES})
target_link_libraries(tools_test PRIVATE GTest::gtest version)
target_link_options(tools_test PRIVATE ${JOYDRV_STATIC_LINK})
add_dependencies(tools_test joydrv32 joysim32 joymon joycheck)
joydrv_wine_test(NAME tools_test PLAIN COMMAND tools_test ${CMAKE_BINARY_DIR}/bin
  TIMEOUT ${JOYDRV_TOOL_TEST_TIMEOUT})

# --- the release package ---------------------------------------------------

# The 32-bit ZIP also holds the linker script that tells a 64-bit linker
# asked for -ljoydrv32 which library it wants.
joydrv_package(${JOYDRV_WRONG_ARCH_SCRIPT})
