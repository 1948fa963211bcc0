# What the 32- and the 64-bit Windows builds share: where programs land,
# the driver and Wine rules, the joystick test double and GoogleTest built
# with the cross compiler, the tools for users and the release ZIP.
enable_language(ASM)

# Off, the build is the drivers, the tools for users and the benchmark:
# no GoogleTest, no native compiler, no test (what scripts/run.sh builds).
option(JOYDRV_TESTS "Build the tests, their doubles, GoogleTest and the package" ON)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(JOYDRV_TEST_DIR ${CMAKE_BINARY_DIR}/bin/tests)

include(${CMAKE_SOURCE_DIR}/cmake/drivers.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/wine.cmake)

if(JOYDRV_TESTS)
  # The joystick test double, a stand-in winmm.dll kept beside the tests.
  add_library(fake_winmm SHARED tests/win32/fake_winmm.cpp tests/win32/fake_winmm.def)
  set_target_properties(fake_winmm PROPERTIES PREFIX "" OUTPUT_NAME winmm
    RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR})
  target_include_directories(fake_winmm PRIVATE tests/win32 tests/common ${JOYDRV_INCLUDES})
  target_compile_options(fake_winmm PRIVATE ${JOYDRV_WARNINGS} ${JOYDRV_DLL_FLAGS})
  target_link_options(fake_winmm PRIVATE ${JOYDRV_STATIC_LINK})
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    target_link_options(fake_winmm PRIVATE -Wl,--enable-stdcall-fixup)
  endif()

  # GoogleTest from its source, built with the cross compiler. Debian's
  # googletest package installs the source; JOYDRV_GTEST_SOURCE may name
  # another copy.
  find_path(JOYDRV_GTEST_SOURCE
    NAMES googletest/include/gtest/gtest.h
    PATHS /usr/src/googletest /usr/local/src/googletest
    NO_CMAKE_FIND_ROOT_PATH
    DOC "GoogleTest source tree (the folder holding googletest/ and googlemock/)")
  if(NOT JOYDRV_GTEST_SOURCE)
    message(FATAL_ERROR "GoogleTest source not found: install Debian's googletest "
      "package (scripts/setup-debian.sh does) or set JOYDRV_GTEST_SOURCE")
  endif()
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${JOYDRV_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

  # The same build with JOYDRV_TESTS off, as scripts/run.sh makes it.
  add_test(NAME build_without_tests
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DBUILD=${CMAKE_BINARY_DIR}/without_tests
      -DGENERATOR=${CMAKE_GENERATOR} -DTOOLCHAIN=${CMAKE_TOOLCHAIN_FILE} -DDRIVER=${JOYDRV_DRIVER}
      -P ${CMAKE_SOURCE_DIR}/tests/build_without_tests.cmake)
  set_tests_properties(build_without_tests PROPERTIES TIMEOUT 300)
endif()

# Adds the test that a host of the other architecture, compiled by
# OTHER_CC, fails to link against this build's import library LIBRARY with
# a message that says so: BY_PATH when given the library's path, BY_SEARCH
# when given -L and -l.
function(joydrv_wrong_library_test library other_cc by_path by_search)
  add_test(NAME wrong_library_says_so
    COMMAND ${CMAKE_COMMAND} -DCC=${other_cc} -DSOURCE=${CMAKE_SOURCE_DIR}/examples/stdcall_host.c
      -DINCLUDE=${CMAKE_SOURCE_DIR}/include -DLIBRARY=${library}
      -DOUT=${CMAKE_BINARY_DIR}/wrong_library -DBY_PATH=${by_path} -DBY_SEARCH=${by_search}
      -P ${CMAKE_SOURCE_DIR}/tests/wrong_library.cmake)
endfunction()

# Hosts of the driver, each run beside it in bin/: the two C examples and
# the header host and own-names host (compiled by GCC and by Clang for
# CLANG_TARGET), through the header and the import library of SDK (an
# interface target); a host that loads the driver itself; and the checks
# of the Python and VBA examples.
function(joydrv_c_hosts sdk clang_target)
  # The checks of the Python and VBA examples, whose runtimes are not here,
  # made against the driver as those hosts make them.
  add_executable(example_checks tests/win32/example_checks.cpp tests/common/host_examples.cpp)
  target_include_directories(example_checks PRIVATE ${JOYDRV_INCLUDES}
    tests/common tests/win32/support tools/probe)
  target_compile_options(example_checks PRIVATE ${JOYDRV_WARNINGS})
  target_link_options(example_checks PRIVATE ${JOYDRV_STATIC_LINK})
  add_dependencies(example_checks ${JOYDRV_DRIVER})
  foreach(example python_host.py vba_host.bas)
    string(REGEX REPLACE "\\..*" "" name ${example})
    joydrv_wine_test(NAME example_checks_${name} PLAIN
      COMMAND example_checks ${JOYDRV_DRIVER}.dll ${CMAKE_SOURCE_DIR}/examples/${example}
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  endforeach()

  # A host that loads the driver itself and links no import library.
  add_executable(load_library_host tests/win32/load_library_host.c)
  target_include_directories(load_library_host PRIVATE ${CMAKE_SOURCE_DIR}/include)
  target_compile_options(load_library_host PRIVATE -std=c99 -Wall -Wextra -Werror)
  target_link_options(load_library_host PRIVATE ${JOYDRV_STATIC_LINK})
  add_dependencies(load_library_host ${JOYDRV_DRIVER})
  joydrv_wine_test(NAME load_library_host PLAIN COMMAND load_library_host
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    PROPERTIES PASS_REGULAR_EXPRESSION "load_library_host: ok")

  # The C hosts through the header and the import library, each compiled by
  # GCC and by Clang and run beside the driver: the two examples, the header
  # host (every function through its prototype) and a host with identifiers
  # named like the register family, which it leaves out.
  find_program(JOYDRV_CLANG clang)
  if(NOT JOYDRV_CLANG)
    message(WARNING "clang not found: the C hosts are compiled by GCC only")
  endif()
  foreach(source examples/stdcall_host.c examples/cdecl_host.c
      tests/win32/header_host.c tests/win32/own_names_host.c)
    get_filename_component(host ${source} NAME_WE)
    set(source ${CMAKE_SOURCE_DIR}/${source})
    set(flags -O0 -std=c99 -Wall -Wextra -Werror)
    add_executable(${host}_gcc ${source})
    target_compile_options(${host}_gcc PRIVATE ${flags})
    target_link_libraries(${host}_gcc PRIVATE ${sdk})
    target_link_options(${host}_gcc PRIVATE ${JOYDRV_STATIC_LINK})
    add_dependencies(${host}_gcc ${JOYDRV_DRIVER})
    set(programs ${host}_gcc)
    # Clang compiles the same host for the same target against the mingw
    # headers; the mingw linker links it.
    if(JOYDRV_CLANG)
      set(object ${JOYDRV_GEN_DIR}/${host}_clang.o)
      add_custom_command(OUTPUT ${object}
        COMMAND ${JOYDRV_CLANG} --target=${clang_target} ${flags}
          -I${CMAKE_SOURCE_DIR}/include -c ${source} -o ${object}
        DEPENDS ${source} ${CMAKE_SOURCE_DIR}/include/joydrv32.h
        VERBATIM)
      add_executable(${host}_clang ${object})
      set_target_properties(${host}_clang PROPERTIES LINKER_LANGUAGE C)
      target_link_libraries(${host}_clang PRIVATE ${sdk})
      target_link_options(${host}_clang PRIVATE ${JOYDRV_STATIC_LINK})
      add_dependencies(${host}_clang ${JOYDRV_DRIVER})
      list(APPEND programs ${host}_clang)
    endif()
    # The examples say "stdcall host: ok", the test hosts "header_host: ok".
    string(REPLACE "_" "[ _]" passed "${host}: ok")
    foreach(program IN LISTS programs)
      joydrv_wine_test(NAME ${program} PLAIN COMMAND ${program}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
        PROPERTIES PASS_REGULAR_EXPRESSION "${passed}")
    endforeach()
  endforeach()
endfunction()

# The sources of dll_test that both ABIs build: the core operations, the
# convention of every export, the export names, the adapters and the text
# forms; each build adds its own.
set(JOYDRV_DLL_TEST_SOURCES
  tests/win32/test_main.cpp
  tests/win32/core_test.cpp
  tests/win32/copies_test.cpp
  tests/win32/conformance_test.cpp
  tests/win32/export_table_test.cpp
  tests/win32/adapters_test.cpp
  tests/win32/text_forms_test.cpp)

# Adds a test program over the build's test support library
# (JOYDRV_TEST_SUPPORT), placed beside the test double.
function(joydrv_wine_program name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR})
  target_link_libraries(${name} PRIVATE ${JOYDRV_TEST_SUPPORT})
  target_link_options(${name} PRIVATE ${JOYDRV_STATIC_LINK})
  add_dependencies(${name} ${JOYDRV_DRIVER} fake_winmm)
endfunction()

# Adds a reliability test NAME of a driver, run beside the test double:
# COMMAND... with at most TIMEOUT seconds.
function(joydrv_reliability_test name timeout)
  joydrv_wine_test(NAME ${name} COMMAND ${ARGN} WORKING_DIRECTORY ${JOYDRV_TEST_DIR}
    TIMEOUT ${timeout} PROPERTIES LABELS reliability)
endfunction()

# Adds a test NAME that fails unless the module FILE imports from Windows
# system DLLs only: those given after FILE, else KERNEL32, msvcrt and WINMM.
function(joydrv_imports_test name file)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DDLL=${file} "-DALLOWED=${ARGN}"
      -P ${CMAKE_SOURCE_DIR}/tests/check_imports.cmake)
endfunction()

# Defines the build's test support library NAME: the support of the Wine
# tests that is the same for both ABIs, the ABI's probe library PROBE and
# any further SOURCES of that ABI. Test programs link it (joydrv_wine_program).
function(joydrv_test_support name probe)
  add_library(${name} STATIC
    tests/win32/support/dll_fixture.cpp
    tests/win32/support/edge_args.cpp
    tests/win32/support/exception_watch.cpp
    tests/win32/support/memory_census.cpp
    tests/win32/support/page_end.cpp
    ${ARGN})
  target_include_directories(${name} PUBLIC tests/win32/support tests/win32 tests/common)
  target_compile_options(${name} PUBLIC ${JOYDRV_WARNINGS})
  target_link_libraries(${name} PUBLIC ${probe} GTest::gtest)
  set(JOYDRV_TEST_SUPPORT ${name} PARENT_SCOPE)
endfunction()

# The helper DLL of the thread-end test: loaded before the driver, it calls
# the driver from its own DLL_THREAD_DETACH.
if(JOYDRV_TESTS)
  add_library(late_caller SHARED tests/win32/late_caller_dll.cpp)
  set_target_properties(late_caller PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR})
  target_include_directories(late_caller PRIVATE ${JOYDRV_INCLUDES} tests/win32 tests/common)
  target_compile_options(late_caller PRIVATE ${JOYDRV_WARNINGS})
  target_link_options(late_caller PRIVATE ${JOYDRV_STATIC_LINK})
endif()

# The tools for users, built for the build's ABI over its probe library
# PROBE: the monitor and the checker with what they share, their version
# resources, and their tests on the build's driver and on SIMULATED, its
# simulated joystick.
function(joydrv_user_tools probe simulated)
  # What every tool does with a driver: loading it and saying why it did
  # not load, looking its exports up, formatting its output.
  add_library(tool_support STATIC tools/common/tool_support.cpp tools/common/channel_driver.cpp
    tools/common/joysticks.cpp)
  target_include_directories(tool_support PUBLIC tools/common ${JOYDRV_INCLUDES})
  target_compile_options(tool_support PRIVATE ${JOYDRV_WARNINGS})

  add_executable(joymon tools/joymon/main.cpp tools/joymon/layout.cpp tools/joymon/console.cpp
    tools/joymon/joystick_notes.cpp)
  target_include_directories(joymon PRIVATE ${JOYDRV_INCLUDES} tools)
  target_compile_options(joymon PRIVATE ${JOYDRV_WARNINGS})
  target_link_libraries(joymon PRIVATE tool_support)
  target_link_options(joymon PRIVATE ${JOYDRV_STATIC_LINK} -s)
  joydrv_version_resource(joymon joymon.exe VFT_APP
    "\"console monitor of the channels of a ${JOYDRV_DRIVER} driver\"")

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
  target_link_libraries(joycheck PRIVATE ${probe} tool_support)
  target_link_options(joycheck PRIVATE ${JOYDRV_STATIC_LINK} -s)
  joydrv_version_resource(joycheck joycheck.exe VFT_APP
    "\"conformance checker of ${JOYDRV_DRIVER} drivers\"")

  # The panel: a window over a driver, with its icon, manifest and version.
  # The driver's number conversion is compiled in, so that the panel can
  # say which typed texts the driver reads as numbers.
  add_executable(joypanel tools/joypanel/main.cpp tools/joypanel/window.cpp
    tools/joypanel/refresh.cpp tools/joypanel/open.cpp tools/joypanel/outputs.cpp
    tools/joypanel/dump.cpp
    tools/joypanel/view.cpp tools/joypanel/menus.cpp tools/joypanel/number_text.cpp
    src/exports/numtext.cpp src/exports/ext80.cpp)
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

  # Their tests: each tool on the build's driver and on the simulated one.
  if(NOT JOYDRV_TESTS)
    return()
  endif()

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
        DRIVER=$<TARGET_FILE:${JOYDRV_DRIVER}> SIMULATED=${simulated}.dll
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

  foreach(driver ${JOYDRV_DRIVER} ${simulated})
    joydrv_wine_test(NAME joycheck_${driver} PLAIN COMMAND joycheck ${driver}.dll
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  endforeach()
  # A DLL of the other x86 architecture, which the tools must name as such:
  # built by that architecture's compiler from one small source.
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(bits 64)
    find_program(JOYDRV_OTHER_ABI_CC i686-w64-mingw32-gcc-posix REQUIRED)
  else()
    set(bits 32)
    find_program(JOYDRV_OTHER_ABI_CC x86_64-w64-mingw32-gcc-posix REQUIRED)
  endif()
  set(other_abi_dll ${JOYDRV_TEST_DIR}/other_abi.dll)
  add_custom_command(OUTPUT ${other_abi_dll}
    COMMAND ${JOYDRV_OTHER_ABI_CC} -shared -s -o ${other_abi_dll}
      ${CMAKE_SOURCE_DIR}/tests/win32/other_abi_dll.c
    DEPENDS ${CMAKE_SOURCE_DIR}/tests/win32/other_abi_dll.c
    VERBATIM)
  add_custom_target(other_abi_dll ALL DEPENDS ${other_abi_dll})

  # A DLL whose import lies in another folder, which the tools must name.
  add_library(missing_helper SHARED tests/win32/missing_helper_dll.c)
  set_target_properties(missing_helper PROPERTIES PREFIX ""
    RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR}/helper_elsewhere)
  add_library(needs_helper SHARED tests/win32/needs_helper_dll.c)
  set_target_properties(needs_helper PROPERTIES PREFIX ""
    RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR}/needs_helper)
  target_link_libraries(needs_helper PRIVATE missing_helper)
  target_link_options(needs_helper PRIVATE ${JOYDRV_STATIC_LINK})
  target_link_options(missing_helper PRIVATE ${JOYDRV_STATIC_LINK})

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
        -DNOT_DRIVER=$<TARGET_FILE:fake_winmm> -DOTHER_ABI=${other_abi_dll} -DBITS=${bits}
        -DNEEDS_HELPER=$<TARGET_FILE:needs_helper> -DEXPORT_COUNT=${JOYDRV_EXPORT_COUNT}
        -DWORK=${CMAKE_BINARY_DIR}/tool_errors/${tool}
        -P ${CMAKE_SOURCE_DIR}/tests/tool_errors.cmake)
  endforeach()
  joydrv_wine_test(NAME joymon_simulated PLAIN COMMAND joymon --once ${simulated}.dll
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    PROPERTIES PASS_REGULAR_EXPRESSION "simul.*joystick X.*bouton 9.*SA fictive.*relais D")
  # With no joystick every reading is 0, and the snapshot says so.
  joydrv_wine_test(NAME joymon_no_joystick PLAIN COMMAND joymon --once ${JOYDRV_DRIVER}.dll
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    PROPERTIES PASS_REGULAR_EXPRESSION
      "no reading: joystick 0 does not answer winmm \\([a-z ]+, code [0-9]+\\)\nno joystick answers winmm \\(ids 0-15\\): joymon ${simulated}.dll simulates one\n")
  # Keys fed through a pipe drive the line mode as they drive the console.
  joydrv_wine_test(NAME joymon_keys PLAIN
    COMMAND sh -c "printf '02++-+q' | wine \"$1\" --count 200 ${simulated}.dll | tail -n 1"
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
      ${simulated}.dll ${JOYDRV_DRIVER}.dll
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    PROPERTIES SKIP_RETURN_CODE 77)
  # scripts/run.sh's choice of driver and its announcements, without a build.
  add_test(NAME run_sh_finds_drivers
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/tools/run_sh_test.sh ${CMAKE_SOURCE_DIR}
      ${CMAKE_BINARY_DIR}/run_sh_test)
  set_tests_properties(run_sh_finds_drivers PROPERTIES PASS_REGULAR_EXPRESSION "run_sh_test passed")
endfunction()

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
  set(one_convention OFF)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(one_convention ON)
  endif()
  joydrv_wine_test(NAME joycheck_catches_faults PLAIN
    COMMAND ${CMAKE_COMMAND} -DWINE=wine -DJOYCHECK=$<TARGET_FILE:joycheck>
      -DDRIVER=${JOYDRV_TEST_DIR}/${name}.dll -DONE_CONVENTION=${one_convention}
      -P ${CMAKE_SOURCE_DIR}/tests/joycheck_faults.cmake)
endfunction()

# The release ZIP (cmake/package.cmake).
include(${CMAKE_SOURCE_DIR}/cmake/package.cmake)
