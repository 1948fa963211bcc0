# The tools for users, built for the build's ABI: what they share, the
# monitor, the checker and the panel, each with its version resource. Their
# tests are in cmake/tool_tests.cmake.

# What every tool does with a driver: loading it and saying why it did
# not load, looking its exports up, formatting its output.
add_library(tool_support STATIC tools/common/tool_support.cpp tools/common/channel_driver.cpp
  tools/common/joysticks.cpp)
target_include_directories(tool_support PUBLIC tools/common ${JOYDRV_INCLUDES})
target_compile_options(tool_support PRIVATE ${JOYDRV_WARNINGS})

# --- the monitor -----------------------------------------------------------

add_executable(joymon tools/joymon/main.cpp tools/joymon/layout.cpp tools/joymon/console.cpp
  tools/joymon/joystick_notes.cpp)
target_include_directories(joymon PRIVATE ${JOYDRV_INCLUDES} tools)
target_compile_options(joymon PRIVATE ${JOYDRV_WARNINGS})
target_link_libraries(joymon PRIVATE tool_support)
target_link_options(joymon PRIVATE ${JOYDRV_STATIC_LINK} -s)
joydrv_version_resource(joymon joymon.exe VFT_APP
  "\"console monitor of the channels of a ${JOYDRV_DRIVER} driver\"")

# --- the checker: one unit per theme of check groups over the value layer ---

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
  "\"conformance checker of ${JOYDRV_DRIVER} drivers\"")

# --- the panel -------------------------------------------------------------

# A window over a driver, with its icon, manifest and version. The
# driver's number conversion is compiled in, so that the panel can say
# which typed texts the driver reads as numbers.
add_executable(joypanel tools/joypanel/main.cpp tools/joypanel/window.cpp
  tools/joypanel/refresh.cpp tools/joypanel/open.cpp tools/joypanel/outputs.cpp
  tools/joypanel/dump.cpp
  tools/joypanel/view.cpp tools/joypanel/menus.cpp tools/joypanel/number_text.cpp
  src/numbers/numtext.cpp src/numbers/ext80.cpp)
target_include_directories(joypanel PRIVATE ${JOYDRV_INCLUDES})
target_compile_definitions(joypanel PRIVATE JOYDRV_VERSION="${PROJECT_VERSION}")
target_compile_options(joypanel PRIVATE ${JOYDRV_WARNINGS})
target_link_libraries(joypanel PRIVATE tool_support comctl32 comdlg32 gdi32 user32)
target_link_options(joypanel PRIVATE ${JOYDRV_STATIC_LINK} -s -mwindows)
set(panel_res ${JOYDRV_GEN_DIR}/joypanel_res.o)
add_custom_command(OUTPUT ${panel_res}
  COMMAND ${CMAKE_RC_COMPILER} -I${CMAKE_SOURCE_DIR}/tools/joypanel
    -i ${CMAKE_SOURCE_DIR}/tools/joypanel/joypanel.rc -O coff -o ${panel_res}
  DEPENDS tools/joypanel/joypanel.rc tools/joypanel/joypanel.ico
    tools/joypanel/joypanel.manifest
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tools/joypanel
  VERBATIM)
target_sources(joypanel PRIVATE ${panel_res})
joydrv_version_resource(joypanel joypanel.exe VFT_APP
  "\"window over the channels of a ${JOYDRV_DRIVER} driver\"")
