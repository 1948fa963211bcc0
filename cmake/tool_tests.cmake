# The tests of the tools for users (cmake/tools.cmake), on the build's
# driver and on its simulated joystick, and the test of scripts/run.sh.

# --- files the tools must refuse -------------------------------------------

# A DLL of the other x86 architecture, which the tools must name as such:
# built by that architecture's compiler from one small source.
set(other_abi_dll ${JOYDRV_TEST_DIR}/other_abi.dll)
add_custom_command(OUTPUT ${other_abi_dll}
  COMMAND ${JOYDRV_OTHER_ABI_CC} -shared -s -o ${other_abi_dll}
    ${CMAKE_SOURCE_DIR}/tests/shared/other_abi_dll.c
  DEPENDS ${CMAKE_SOURCE_DIR}/tests/shared/other_abi_dll.c
  VERBATIM)
add_custom_target(other_abi_dll ALL DEPENDS ${other_abi_dll})

# A DLL whose import lies in another folder, which the tools must name.
add_library(missing_helper SHARED tests/shared/missing_helper_dll.c)
set_target_properties(missing_helper PROPERTIES PREFIX ""
  RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR}/helper_elsewhere)
add_library(needs_helper SHARED tests/shared/needs_helper_dll.c)
set_target_properties(needs_helper PROPERTIES PREFIX ""
  RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR}/needs_helper)
target_link_libraries(needs_helper PRIVATE missing_helper)
target_link_options(needs_helper PRIVATE ${JOYDRV_STATIC_LINK})
target_link_options(missing_helper PRIVATE ${JOYDRV_STATIC_LINK})

# --- the panel -------------------------------------------------------------

# Its command line, without a window: --help explains and exits with 0,
# a wrong command line is refused in one line with 2.
foreach(row "help|--help|usage: joypanel .*--dump FILE.*Keys: .*Alt\\+F4 quits.*\nexit 0\n"
    "refuses_unknown_options|--bogus|^joypanel: unknown option --bogus [^\n]*\nexit 2\n$"
    "refuses_dump_without_file|--dump|^joypanel: --dump needs the name of a file after it [^\n]*\nexit 2\n$")
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 name)
  list(GET row 1 arg)
  list(GET row 2 want)
  joydrv_wine_test(NAME joypanel_${name} PLAIN
    COMMAND sh -c "{ wine \"$1\" ${arg} 2>&1; echo \"exit $?\"; } | tr -d '\\r'" sh $<TARGET_FILE:joypanel>
    PROPERTIES PASS_REGULAR_EXPRESSION "${want}")
endforeach()

joydrv_imports_test(joypanel_imports $<TARGET_FILE:joypanel>
  KERNEL32.dll msvcrt.dll USER32.dll GDI32.dll COMCTL32.dll COMDLG32.dll)

# The panel in a display of its own: what it shows for known readings,
# its controls, a refused DLL and its exit (tests/panel/panel_test.sh),
# and the switch to the simulated driver when no joystick answers. Wine binds a
# prefix's desktop to the display of the program that starts its session,
# so the panel has a prefix of its own, where its tests run one at a time
# and each session ends with its test.
find_program(JOYDRV_XVFB Xvfb)
find_program(JOYDRV_XDOTOOL xdotool)
find_program(JOYDRV_XWD xwd)
# Debian's own name first: a convert elsewhere on the PATH may not be ImageMagick's.
find_program(JOYDRV_CONVERT NAMES convert-im6.q16 convert-im7.q16 magick convert)
# Debian's Python first: python3-xlib installs there.
find_program(JOYDRV_PYTHON3 python3 HINTS /usr/bin)
set(panel_prefix ${CMAKE_BINARY_DIR}/panel_wineprefix)
# Wine draws the unmanaged windows' buttons with its Marlett font
# (Debian's fonts-wine), taken from the prefix's Fonts folder.
find_file(JOYDRV_MARLETT marlett.ttf PATHS /usr/share/wine/fonts NO_CMAKE_FIND_ROOT_PATH)
if(NOT JOYDRV_MARLETT)
  set(JOYDRV_MARLETT /usr/share/wine/fonts/marlett.ttf)
endif()
add_test(NAME joypanel_prefix COMMAND sh -c "wineboot --init && wine reg add \
'HKCU\\Software\\Wine\\AppDefaults\\joypanel.exe\\X11 Driver' /v Managed /d N /f \
&& wineserver -w && cp '${JOYDRV_MARLETT}' \"$WINEPREFIX/drive_c/windows/Fonts/\"")
# Without a window manager Wine waits for one to withdraw each window it
# manages; the panel's windows are left unmanaged so that closing is as
# quick as on a desktop.
set_tests_properties(joypanel_prefix PROPERTIES
  ENVIRONMENT "WINEPREFIX=${panel_prefix};WINEDEBUG=-all;WINEDLLOVERRIDES=${JOYDRV_WINE_OVERRIDES}"
  FIXTURES_SETUP panel_wine TIMEOUT 300 RESOURCE_LOCK joypanel_desktop)
# The readings test runs again at 144 DPI, where every place scales; the
# dropped test drops files on the window through X (tests/panel/xdnd_drop.py).
foreach(mode readings no_joystick dropped readings_144dpi)
  set(dpi "")
  # The picture is the one over a joystick that answers through Wine's
  # winmm (joypanel_real_joystick).
  set(shot "")
  if(mode STREQUAL readings_144dpi)
    set(dpi PANEL_DPI=144)
  endif()
  string(REGEX REPLACE "_144dpi$" "" script_mode ${mode})
  if(JOYDRV_XVFB AND JOYDRV_XDOTOOL AND JOYDRV_XWD AND JOYDRV_CONVERT AND JOYDRV_PYTHON3)
    set(command env WINEPREFIX=${panel_prefix} ${dpi}
      PANEL=$<TARGET_FILE:joypanel> FAKE_WINMM=$<TARGET_FILE:fake_winmm>
      DRIVER=$<TARGET_FILE:${JOYDRV_DRIVER}> SIMULATED=${JOYDRV_SIMULATED}.dll
      WORK=${CMAKE_BINARY_DIR}/panel_test/${mode} CONVERT=${JOYDRV_CONVERT} ${shot}
      EXPORT_COUNT=${JOYDRV_EXPORT_COUNT}
      PYTHON3=${JOYDRV_PYTHON3} XDND_DROP=${CMAKE_SOURCE_DIR}/tests/panel/xdnd_drop.py
      sh ${CMAKE_SOURCE_DIR}/tests/panel/panel_test.sh ${script_mode})
  else()
    set(command sh -c "echo 'the panel tests need Xvfb, xdotool, xwd, ImageMagick and \
Python 3 with python3-xlib: run scripts/setup-debian.sh, then configure again' >&2; exit 1")
  endif()
  joydrv_wine_test(NAME joypanel_${mode} COMMAND ${command} TIMEOUT 300
    PROPERTIES FIXTURES_REQUIRED "wine;panel_wine" RESOURCE_LOCK joypanel_desktop)
endforeach()

# --- the checker -----------------------------------------------------------

foreach(driver ${JOYDRV_DRIVER} ${JOYDRV_SIMULATED})
  joydrv_wine_test(NAME joycheck_${driver} PLAIN COMMAND joycheck ${driver}.dll
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endforeach()

# Defines the checker's fault fixture NAME: the simulated driver with
# aliases in its export list, each breaking one rule that one check group of
# joycheck covers (tests/joycheck_fault_rows.cmake), and the test that
# joycheck fails exactly those groups.
function(joydrv_fault_fixture name)
  file(READ ${JOYDRV_DEF} def)
  string(REPLACE "LIBRARY joydrv32.dll" "LIBRARY ${name}.dll" def "${def}")
  include(${CMAKE_SOURCE_DIR}/tests/joycheck_fault_rows.cmake)
  foreach(row IN LISTS JOYCHECK_FAULT_ROWS)
    string(REPLACE "|" ";" row "${row}")
    list(GET row 1 export)
    list(GET row 2 target)
    string(FIND "${def}" "\n  ${export}\n" at)
    if(at EQUAL -1)
      string(APPEND def "  ${export} = ${target}\n")
    else()
      string(REPLACE "\n  ${export}\n" "\n  ${export} = ${target}\n" def "${def}")
    endif()
  endforeach()
  file(CONFIGURE OUTPUT ${JOYDRV_GEN_DIR}/${name}.def CONTENT "${def}" @ONLY)
  joydrv_add_driver(${name} sim_source.cpp DEF ${JOYDRV_GEN_DIR}/${name}.def
    OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR})
  joydrv_wine_test(NAME joycheck_catches_faults PLAIN
    COMMAND ${CMAKE_COMMAND} -DWINE=wine -DJOYCHECK=$<TARGET_FILE:joycheck>
      -DDRIVER=${JOYDRV_TEST_DIR}/${name}.dll -DONE_CONVENTION=${JOYDRV_ABI_ONE_CONVENTION}
      -P ${CMAKE_SOURCE_DIR}/tests/joycheck_faults.cmake)
endfunction()

joydrv_fault_fixture(joybad${JOYDRV_ABI_BITS})

# --- the monitor -----------------------------------------------------------

# The main job against Wine's own winmm, as a user without a joystick runs it.
joydrv_wine_test(NAME joymon_runs PLAIN COMMAND joymon ${CMAKE_BINARY_DIR}/bin/${JOYDRV_DRIVER}.dll
  PROPERTIES PASS_REGULAR_EXPRESSION "joystick POV.*relais D")
joydrv_wine_test(NAME joymon_simulated PLAIN COMMAND joymon --once ${JOYDRV_SIMULATED}.dll
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
  PROPERTIES PASS_REGULAR_EXPRESSION "simul.*joystick X.*bouton 9.*SA fictive.*relais D")
# With no joystick every reading is 0, and the snapshot says so.
joydrv_wine_test(NAME joymon_no_joystick PLAIN COMMAND joymon --once ${JOYDRV_DRIVER}.dll
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
  PROPERTIES PASS_REGULAR_EXPRESSION
    "no reading: joystick 0 does not answer winmm \\([a-z ]+, code [0-9]+\\)\nno joystick answers winmm \\(ids 0-15\\): joymon ${JOYDRV_SIMULATED}.dll simulates one\n")
# Keys fed through a pipe drive the line mode as they drive the console.
joydrv_wine_test(NAME joymon_keys PLAIN
  COMMAND sh -c "printf '02++-+q' | wine \"$1\" --count 200 ${JOYDRV_SIMULATED}.dll | tail -n 1"
    sh $<TARGET_FILE:joymon>
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
  PROPERTIES PASS_REGULAR_EXPRESSION
    "SA fictive=0/2(\\.0+)?;.*relais A=1; relais B=0; relais C=1; relais D=0")
# The machine's joysticks: the listing and the copies, against the
# stand-in winmm with several joysticks answering.
joydrv_wine_test(NAME joymon_joystick_list
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/tools/joystick_list.sh $<TARGET_FILE:joymon>
    $<TARGET_FILE:joycheck> $<TARGET_FILE:${JOYDRV_DRIVER}> $<TARGET_FILE:fake_winmm>
    ${CMAKE_BINARY_DIR}/joystick_list
  PROPERTIES PASS_REGULAR_EXPRESSION "joystick_list passed")
add_executable(joymon_layout_test tests/tools/joymon_layout_test.cpp tools/joymon/layout.cpp)
target_include_directories(joymon_layout_test PRIVATE ${JOYDRV_INCLUDES} tools tools/joymon)
target_compile_options(joymon_layout_test PRIVATE ${JOYDRV_WARNINGS})
target_link_libraries(joymon_layout_test PRIVATE tool_support GTest::gtest_main)
target_link_options(joymon_layout_test PRIVATE ${JOYDRV_STATIC_LINK})
set_target_properties(joymon_layout_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR})
joydrv_wine_test(NAME joymon_layout_test PLAIN COMMAND joymon_layout_test)
# The live table in a real terminal: joymon under tmux, keys, resizes and
# every way out, and the screen it leaves behind.
joydrv_wine_test(NAME joymon_live_terminal PLAIN TIMEOUT 900
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/tools/joymon_live.sh $<TARGET_FILE:joymon>
    ${JOYDRV_SIMULATED}.dll ${JOYDRV_DRIVER}.dll
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
  PROPERTIES SKIP_RETURN_CODE 77)

# --- both tools ------------------------------------------------------------

foreach(tool joycheck joymon)
  # A driver that does not load: each tool says why in words and exits with 2.
  joydrv_wine_test(NAME ${tool}_says_why_not_loaded PLAIN
    COMMAND sh -c "wine \"$1\" no_such_driver.dll; echo \"exit $?\"" sh $<TARGET_FILE:${tool}>
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    PROPERTIES PASS_REGULAR_EXPRESSION
      "${tool}: cannot load [A-Z]:[^\n]*no_such_driver.dll: the file does not exist\nexit 2")
  # A decoy of the driver's name beside the tool, the driver named by path.
  joydrv_wine_test(NAME ${tool}_loads_the_file_named PLAIN
    COMMAND ${CMAKE_COMMAND} -DWINE=wine -DTOOL=$<TARGET_FILE:${tool}>
      -DDRIVER=$<TARGET_FILE:${JOYDRV_DRIVER}> -DDECOY=$<TARGET_FILE:fake_winmm>
      -DWORK=${CMAKE_BINARY_DIR}/tool_loading/${tool}
      -P ${CMAKE_SOURCE_DIR}/tests/tool_loading.cmake)
  # Wrong files and wrong command lines, each refused in one line.
  joydrv_wine_test(NAME ${tool}_says_what_is_wrong PLAIN
    COMMAND ${CMAKE_COMMAND} -DWINE=wine -DTOOL=$<TARGET_FILE:${tool}>
      -DNOT_DRIVER=$<TARGET_FILE:fake_winmm> -DOTHER_ABI=${other_abi_dll}
      -DBITS=${JOYDRV_ABI_BITS} -DOTHER_BITS=${JOYDRV_OTHER_ABI_BITS}
      -DNEEDS_HELPER=$<TARGET_FILE:needs_helper> -DEXPORT_COUNT=${JOYDRV_EXPORT_COUNT}
      -DWORK=${CMAKE_BINARY_DIR}/tool_errors/${tool}
      -P ${CMAKE_SOURCE_DIR}/tests/tool_errors.cmake)
endforeach()

# --- the simulated joystick and the version resources ----------------------

add_executable(tools_test tests/shared/tools_test.cpp)
set_target_properties(tools_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR})
target_include_directories(tools_test PRIVATE ${JOYDRV_INCLUDES})
target_compile_definitions(tools_test PRIVATE JOYDRV_TEST_DRIVER="${JOYDRV_DRIVER}"
  JOYDRV_TEST_SIMULATED="${JOYDRV_SIMULATED}")
target_link_libraries(tools_test PRIVATE GTest::gtest version)
target_link_options(tools_test PRIVATE ${JOYDRV_STATIC_LINK})
add_dependencies(tools_test ${JOYDRV_DRIVER} ${JOYDRV_SIMULATED} joymon joycheck)
joydrv_wine_test(NAME tools_test PLAIN COMMAND tools_test ${CMAKE_BINARY_DIR}/bin TIMEOUT 120)

# --- scripts/run.sh --------------------------------------------------------

# Its choice of driver and its announcements, without a build.
add_test(NAME run_sh_finds_drivers
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/tools/run_sh_test.sh ${CMAKE_SOURCE_DIR}
    ${CMAKE_BINARY_DIR}/run_sh_test)
set_tests_properties(run_sh_finds_drivers PROPERTIES PASS_REGULAR_EXPRESSION "run_sh_test passed")
