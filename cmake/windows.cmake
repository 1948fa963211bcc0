# What the 32- and the 64-bit Windows builds share: where programs land,
# the driver and Wine rules, the joystick test double and GoogleTest built
# with the cross compiler.
enable_language(ASM)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(JOYDRV_TEST_DIR ${CMAKE_BINARY_DIR}/bin/tests)

include(${CMAKE_SOURCE_DIR}/cmake/drivers.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/wine.cmake)

# The joystick test double, a stand-in winmm.dll kept beside the tests.
add_library(fake_winmm SHARED tests/win32/fake_winmm.cpp tests/win32/fake_winmm.def)
set_target_properties(fake_winmm PROPERTIES PREFIX "" OUTPUT_NAME winmm
  RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR})
target_include_directories(fake_winmm PRIVATE tests/win32)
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

# C hosts of the driver through the header and the import library of SDK (an
# interface target): the header host compiled by GCC and by Clang for
# CLANG_TARGET, and the two C examples, each run beside the driver in bin/.
function(joydrv_c_hosts sdk clang_target)
  foreach(example stdcall_host cdecl_host)
    add_executable(${example} examples/${example}.c)
    target_compile_options(${example} PRIVATE -std=c99 -Wall -Wextra -Werror)
    target_link_libraries(${example} PRIVATE ${sdk})
    target_link_options(${example} PRIVATE ${JOYDRV_STATIC_LINK})
    add_dependencies(${example} ${JOYDRV_DRIVER})
    joydrv_wine_test(NAME example_${example} PLAIN COMMAND ${example}
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  endforeach()

  add_executable(header_host_gcc tests/win32/header_host.c)
  target_compile_options(header_host_gcc PRIVATE -O0 -std=c99 -Wall -Wextra -Werror)
  target_link_libraries(header_host_gcc PRIVATE ${sdk})
  target_link_options(header_host_gcc PRIVATE ${JOYDRV_STATIC_LINK})
  add_dependencies(header_host_gcc ${JOYDRV_DRIVER})
  set(hosts header_host_gcc)
  # Clang compiles the same host for the same target against the mingw
  # headers; the mingw linker links it.
  find_program(JOYDRV_CLANG clang)
  if(JOYDRV_CLANG)
    set(object ${JOYDRV_GEN_DIR}/header_host_clang.o)
    add_custom_command(OUTPUT ${object}
      COMMAND ${JOYDRV_CLANG} --target=${clang_target} -O0 -std=c99 -Wall -Wextra -Werror
        -I${CMAKE_SOURCE_DIR}/include -c ${CMAKE_SOURCE_DIR}/tests/win32/header_host.c
        -o ${object}
      DEPENDS ${CMAKE_SOURCE_DIR}/tests/win32/header_host.c ${CMAKE_SOURCE_DIR}/include/joydrv32.h
      VERBATIM)
    add_executable(header_host_clang ${object})
    set_target_properties(header_host_clang PROPERTIES LINKER_LANGUAGE C)
    target_link_libraries(header_host_clang PRIVATE ${sdk})
    target_link_options(header_host_clang PRIVATE ${JOYDRV_STATIC_LINK})
    add_dependencies(header_host_clang ${JOYDRV_DRIVER})
    list(APPEND hosts header_host_clang)
  else()
    message(WARNING "clang not found: the header is compiled by GCC only")
  endif()
  foreach(host IN LISTS hosts)
    joydrv_wine_test(NAME ${host} PLAIN COMMAND ${host} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
      PROPERTIES PASS_REGULAR_EXPRESSION "header_host: ok")
  endforeach()
endfunction()

# Adds a test program over the build's test support library
# (JOYDRV_TEST_SUPPORT), placed beside the test double.
function(joydrv_wine_program name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR})
  target_link_libraries(${name} PRIVATE ${JOYDRV_TEST_SUPPORT})
  target_link_options(${name} PRIVATE ${JOYDRV_STATIC_LINK})
  add_dependencies(${name} ${JOYDRV_DRIVER} fake_winmm)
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
add_library(late_caller SHARED tests/win32/late_caller_dll.cpp)
set_target_properties(late_caller PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${JOYDRV_TEST_DIR})
target_include_directories(late_caller PRIVATE ${JOYDRV_INCLUDES} tests/win32 tests/common)
target_compile_options(late_caller PRIVATE ${JOYDRV_WARNINGS})
target_link_options(late_caller PRIVATE ${JOYDRV_STATIC_LINK})

# The tools for users, built for the build's ABI over its probe library
# PROBE: the monitor and the checker with what they share, their version
# resources, and their tests on the build's driver and on SIMULATED, its
# simulated joystick.
function(joydrv_user_tools probe simulated)
  # What every tool does with a driver: loading it and saying why it did
  # not load, looking its exports up, formatting its output.
  add_library(tool_support STATIC tools/common/tool_support.cpp)
  target_include_directories(tool_support PUBLIC tools/common PRIVATE ${JOYDRV_INCLUDES})
  target_compile_options(tool_support PRIVATE ${JOYDRV_WARNINGS})

  add_executable(joymon tools/joymon.cpp)
  target_include_directories(joymon PRIVATE ${JOYDRV_INCLUDES})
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
  add_executable(joypanel tools/joypanel/main.cpp tools/joypanel/panel_driver.cpp
    tools/joypanel/view.cpp)
  target_include_directories(joypanel PRIVATE ${JOYDRV_INCLUDES})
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

  add_test(NAME joypanel_imports
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DDLL=$<TARGET_FILE:joypanel>
      "-DALLOWED=KERNEL32.dll;msvcrt.dll;USER32.dll;GDI32.dll;COMCTL32.dll;COMDLG32.dll"
      -P ${CMAKE_SOURCE_DIR}/tests/check_imports.cmake)

  # The panel in a display of its own: what it shows for known readings,
  # its controls, a refused DLL and its exit (tests/panel/panel_test.sh),
  # and the switch to the simulated driver when no joystick answers. The
  # readings test leaves the window's picture in joypanel.png. Wine binds a
  # prefix's desktop to the display of the program that starts its session,
  # so the panel has a prefix of its own, where its tests run one at a time
  # and each session ends with its test.
  find_program(JOYDRV_XVFB Xvfb)
  find_program(JOYDRV_XDOTOOL xdotool)
  find_program(JOYDRV_XWD xwd)
  # Debian's own name first: a convert elsewhere on the PATH may not be ImageMagick's.
  find_program(JOYDRV_CONVERT NAMES convert-im6.q16 convert-im7.q16 magick convert)
  set(panel_prefix ${CMAKE_BINARY_DIR}/panel_wineprefix)
  add_test(NAME joypanel_prefix COMMAND sh -c "wineboot --init && wine reg add \
'HKCU\\Software\\Wine\\AppDefaults\\joypanel.exe\\X11 Driver' /v Managed /d N /f \
&& wineserver -w")
  # Without a window manager Wine waits for one to withdraw each window it
  # manages; the panel's windows are left unmanaged so that closing is as
  # quick as on a desktop.
  set_tests_properties(joypanel_prefix PROPERTIES
    ENVIRONMENT "WINEPREFIX=${panel_prefix};WINEDEBUG=-all;WINEDLLOVERRIDES=${JOYDRV_WINE_OVERRIDES}"
    FIXTURES_SETUP panel_wine TIMEOUT 300 RESOURCE_LOCK joypanel_desktop)
  # The readings test runs again at 144 DPI, where every place scales.
  foreach(mode readings no_joystick readings_144dpi)
    set(dpi "")
    set(shot SHOT=${CMAKE_BINARY_DIR}/joypanel.png)
    if(mode STREQUAL readings_144dpi)
      set(dpi PANEL_DPI=144)
      set(shot "")
    endif()
    string(REGEX REPLACE "_144dpi$" "" script_mode ${mode})
    if(JOYDRV_XVFB AND JOYDRV_XDOTOOL AND JOYDRV_XWD AND JOYDRV_CONVERT)
      set(command env WINEPREFIX=${panel_prefix} ${dpi}
        PANEL=$<TARGET_FILE:joypanel> FAKE_WINMM=$<TARGET_FILE:fake_winmm>
        DRIVER=$<TARGET_FILE:${JOYDRV_DRIVER}> SIMULATED=${simulated}.dll
        WORK=${CMAKE_BINARY_DIR}/panel_test/${mode} CONVERT=${JOYDRV_CONVERT} ${shot}
        sh ${CMAKE_SOURCE_DIR}/tests/panel/panel_test.sh ${script_mode})
    else()
      set(command sh -c "echo 'the panel tests need Xvfb, xdotool, xwd and ImageMagick: \
run scripts/setup-debian.sh, then configure again' >&2; exit 1")
    endif()
    joydrv_wine_test(NAME joypanel_${mode} COMMAND ${command} TIMEOUT 300
      PROPERTIES FIXTURES_REQUIRED "wine;panel_wine" RESOURCE_LOCK joypanel_desktop)
  endforeach()

  foreach(driver ${JOYDRV_DRIVER} ${simulated})
    joydrv_wine_test(NAME joycheck_${driver} PLAIN COMMAND joycheck ${driver}.dll
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  endforeach()
  # A driver that does not load: each tool says why in words and exits with 2.
  foreach(tool joycheck joymon)
    joydrv_wine_test(NAME ${tool}_says_why_not_loaded PLAIN
      COMMAND sh -c "wine \"$1\" no_such_driver.dll; echo \"exit $?\"" sh $<TARGET_FILE:${tool}>
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
      PROPERTIES PASS_REGULAR_EXPRESSION
        "${tool}: cannot load no_such_driver.dll \\(error 126\\): the file, or a DLL it needs, was not found\nexit 2")
  endforeach()
  joydrv_wine_test(NAME joymon_simulated PLAIN COMMAND joymon --once ${simulated}.dll
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    PROPERTIES PASS_REGULAR_EXPRESSION "simul.*joystick X.*bouton 9.*SA fictive.*relais D")
  # Keys fed through a pipe drive the line mode as they drive the console.
  joydrv_wine_test(NAME joymon_keys PLAIN
    COMMAND sh -c "printf '02++-+q' | wine \"$1\" --count 200 ${simulated}.dll | tail -n 1"
      sh $<TARGET_FILE:joymon>
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    PROPERTIES PASS_REGULAR_EXPRESSION
      "SA fictive=0/2(\\.0+)?;.*relais A=1; relais B=0; relais C=1; relais D=0")
endfunction()

# Defines the checker's fault fixture NAME: the simulated driver with
# aliases in its export list, each breaking one rule that one check group of
# joycheck covers, and the test that joycheck fails exactly those groups.
# On 64-bit Windows the three families share one convention, so the alias
# meant for the conventions group is no fault there: that group must pass.
function(joydrv_fault_fixture name)
  file(READ ${JOYDRV_DEF} def)
  string(REPLACE "LIBRARY joydrv32.dll" "LIBRARY ${name}.dll" def "${def}")
  # conventions: a stdcall name that removes nothing
  string(REPLACE "\n  stdsb\n" "\n  stdsb = csb\n" def "${def}")
  # forwarders: a read-back that reads the input instead
  string(REPLACE "\n  stdrsad\n" "\n  stdrsad = stdead\n" def "${def}")
  # all-double forms: the binary input's form gives the analog reading
  string(REPLACE "\n  cebdouble\n" "\n  cebdouble = ceadouble\n" def "${def}")
  # single forms: the constant read answers with the remembered output
  string(REPLACE "\n  ceas\n" "\n  ceas = crsas\n" def "${def}")
  # names: a relay's name query answers with an axis name
  string(REPLACE "\n  cnsb\n" "\n  cnsb = cnea\n" def "${def}")
  # exported names: a gap filled
  string(APPEND def "  stdrsa = stdrsb\n")
  # text forms: the analog input's name query answers with a button name
  string(REPLACE "\n  cneadstr\n" "\n  cneadstr = cnebstr\n" def "${def}")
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
