# The tests against joysticks that answer through Wine's own winmm, dinput
# and bus driver (tests/real_joystick): a stand-in libSDL2-2.0.so.0, built by
# the native compiler, gives Wine's bus driver two virtual joysticks whose
# states the tests write to a state file. They run in a Wine prefix of their
# own, whose session starts with the stand-in first on LD_LIBRARY_PATH and
# stays up (a persistent wineserver) from the setup test to the cleanup
# test, so that the bus driver is started once.
set(rj_dir ${CMAKE_BINARY_DIR}/real_joystick)
set(rj_source ${CMAKE_SOURCE_DIR}/tests/real_joystick)
set(rj_state ${rj_dir}/joysticks.txt)

# Wine's bus driver is 64-bit in every prefix (a 32-bit program's winmm
# reaches it too), so the stand-in is built for x86-64 Linux by both builds.
find_program(JOYDRV_NATIVE_CC NAMES cc gcc)
find_program(JOYDRV_NATIVE_NM NAMES nm)
find_file(JOYDRV_REAL_SDL2 libSDL2-2.0.so.0 PATHS /usr/lib/x86_64-linux-gnu /usr/lib64
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH DOC "Debian's libsdl2-2.0-0, which the stand-in forwards to")
find_path(JOYDRV_SDL2_INCLUDE SDL2/SDL_joystick.h PATHS /usr/include NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH DOC "SDL2's headers (libsdl2-dev)")

set(rj_standin ${rj_dir}/lib/libSDL2-2.0.so.0)
if(JOYDRV_NATIVE_CC AND JOYDRV_NATIVE_NM AND JOYDRV_REAL_SDL2 AND JOYDRV_SDL2_INCLUDE)
  # Every function of the real library, but the two the stand-in defines,
  # jumps through a table the stand-in fills from the real library.
  set(own SDL_Init SDL_InitSubSystem)
  add_custom_command(OUTPUT ${rj_dir}/forwarders.S ${rj_dir}/forwarded_names.inc
    COMMAND sh ${rj_source}/forwarders.sh ${JOYDRV_NATIVE_NM} ${JOYDRV_REAL_SDL2} ${rj_dir} ${own}
    DEPENDS ${rj_source}/forwarders.sh ${JOYDRV_REAL_SDL2}
    VERBATIM)
  add_custom_command(OUTPUT ${rj_standin}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${rj_dir}/lib
    COMMAND ${JOYDRV_NATIVE_CC} -shared -fPIC -O2 -Wall -Wextra -Werror
      -I${rj_dir} "-DREAL_SDL_PATH=\"${JOYDRV_REAL_SDL2}\"" -Wl,-soname,libSDL2-2.0.so.0
      -o ${rj_standin} ${rj_source}/sdl_standin.c ${rj_dir}/forwarders.S -ldl
    DEPENDS ${rj_source}/sdl_standin.c ${rj_dir}/forwarders.S ${rj_dir}/forwarded_names.inc
    VERBATIM)
  add_custom_target(sdl_standin ALL DEPENDS ${rj_standin})
  set(rj_missing "")
else()
  set(rj_missing "the tests against a joystick that answers need a native C compiler, nm and \
the libsdl2-dev package: run scripts/setup-debian.sh, then configure again")
endif()

# The prefix's session: the stand-in first, SDL without video or sound.
set(rj_env
  WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix_joystick
  WINEDEBUG=-all
  "WINEDLLOVERRIDES=${JOYDRV_WINE_OVERRIDES}"
  LD_LIBRARY_PATH=${rj_dir}/lib
  SDL_VIDEODRIVER=dummy
  SDL_AUDIODRIVER=dummy
  JOYDRV_VJOY_STATE=${rj_state})

# The test program, beside the driver in bin/ (not beside the test double).
add_executable(real_joystick_test ${rj_source}/real_joystick_test.cpp)
target_include_directories(real_joystick_test PRIVATE ${CMAKE_SOURCE_DIR}/include ${CMAKE_SOURCE_DIR}/tests/shared)
target_compile_options(real_joystick_test PRIVATE ${JOYDRV_WARNINGS})
target_link_libraries(real_joystick_test PRIVATE GTest::gtest winmm)
target_link_options(real_joystick_test PRIVATE ${JOYDRV_STATIC_LINK})
add_dependencies(real_joystick_test ${JOYDRV_DRIVER})

# A fault fixture: the driver with its axes R and U read from each other's
# field, which only a joystick that answers shows.
file(READ ${CMAKE_SOURCE_DIR}/src/platform/winmm_source.cpp rj_text)
string(REPLACE "&JOYINFOEX::dwRpos" "&JOYINFOEX::dwR_" rj_swapped "${rj_text}")
string(REPLACE "&JOYINFOEX::dwUpos" "&JOYINFOEX::dwRpos" rj_swapped "${rj_swapped}")
string(REPLACE "&JOYINFOEX::dwR_" "&JOYINFOEX::dwUpos" rj_swapped "${rj_swapped}")
if(rj_swapped STREQUAL rj_text)
  message(FATAL_ERROR "the fault fixture found no R and U fields to swap in winmm_source.cpp")
endif()
set(rj_swapped_source ${JOYDRV_GEN_DIR}/winmm_swapped_source.cpp)
file(CONFIGURE OUTPUT ${rj_swapped_source} CONTENT "${rj_swapped}" @ONLY)
set(rj_swapped_driver joyswap${JOYDRV_ABI_BITS})
joydrv_add_driver(${rj_swapped_driver} ${rj_swapped_source} LIBS winmm
  OUTPUT_DIRECTORY ${rj_dir})

# Adds the real-joystick test NAME: COMMAND in bin/ within the session;
# FIXTURE names its part in the session's fixture, FIXTURES_REQUIRED unless
# it starts or ends the session.
function(joydrv_real_joystick_test name)
  cmake_parse_arguments(PARSE_ARGV 1 RJ "" "FIXTURE" "COMMAND;PROPERTIES")
  if(NOT RJ_FIXTURE)
    set(RJ_FIXTURE FIXTURES_REQUIRED)
  endif()
  if(rj_missing)
    set(RJ_COMMAND sh -c "echo '${rj_missing}' >&2; exit 1")
  endif()
  add_test(NAME ${name} COMMAND ${RJ_COMMAND} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${rj_env}" TIMEOUT 120
    ${RJ_FIXTURE} real_joystick RESOURCE_LOCK real_joystick_state ${RJ_PROPERTIES})
endfunction()

set(rj_session sh ${rj_source}/session.sh)
joydrv_real_joystick_test(real_joystick_session FIXTURE FIXTURES_SETUP
  COMMAND ${rj_session} start $<TARGET_FILE:real_joystick_test> ${rj_dir}/logs
  PROPERTIES TIMEOUT 300
    PASS_REGULAR_EXPRESSION "both test joysticks answer winmm")
joydrv_real_joystick_test(real_joystick_session_end FIXTURE FIXTURES_CLEANUP
  COMMAND ${rj_session} stop $<TARGET_FILE:real_joystick_test> ${rj_dir}/logs)

# The shipped driver reads joystick 0 and its "-1" copy joystick 1.
joydrv_real_joystick_test(real_joystick_reads
  COMMAND real_joystick_test ${JOYDRV_DRIVER}.dll ${rj_state})

# The same test fails on a driver that reads the wrong joystick (the driver
# named as a "-1" copy, read as if it were the driver) and on one that reads
# a wrong field, each saying which channel differs.
joydrv_real_joystick_test(real_joystick_catches_wrong_joystick
  COMMAND sh -c "cp \"$1\" \"$2\" && wine \"$3\" \"$2\" \"$4\"; echo \"exit $?\""
    sh $<TARGET_FILE:${JOYDRV_DRIVER}> ${rj_dir}/${JOYDRV_DRIVER}-1.dll
    $<TARGET_FILE:real_joystick_test> ${rj_state}
  PROPERTIES PASS_REGULAR_EXPRESSION "driver, joystick 0, analog channel 0.*\nexit 1\n$")
joydrv_real_joystick_test(real_joystick_catches_wrong_field
  COMMAND sh -c "wine \"$1\" \"$2\" \"$3\"; echo \"exit $?\""
    sh $<TARGET_FILE:real_joystick_test> ${rj_dir}/${rj_swapped_driver}.dll ${rj_state}
  PROPERTIES PASS_REGULAR_EXPRESSION "driver, joystick 0, analog channel 3.*\nexit 1\n$"
    FAIL_REGULAR_EXPRESSION "(analog channel [01256]|button [0-9])\n")

# The monitor on the driver and on a "-1" copy shows each one's joystick.
joydrv_real_joystick_test(real_joystick_joymon
  COMMAND sh ${rj_source}/joymon_reads.sh $<TARGET_FILE:joymon> $<TARGET_FILE:${JOYDRV_DRIVER}>
    ${rj_dir}/joymon)

# The panel over the joystick that answers, in the panel's own prefix and
# display (tests/panel/panel_test.sh real): its session starts with the
# stand-in too. The test leaves the window's picture in joypanel.png.
if(JOYDRV_XVFB AND JOYDRV_XDOTOOL AND JOYDRV_XWD AND JOYDRV_CONVERT AND NOT rj_missing)
  set(rj_panel_command env WINEPREFIX=${CMAKE_BINARY_DIR}/panel_wineprefix
    PANEL=$<TARGET_FILE:joypanel> FAKE_WINMM=$<TARGET_FILE:fake_winmm>
    DRIVER=$<TARGET_FILE:${JOYDRV_DRIVER}> SIMULATED=none.dll STANDIN_DIR=${rj_dir}/lib
    EXPORT_COUNT=${JOYDRV_EXPORT_COUNT}
    WORK=${CMAKE_BINARY_DIR}/panel_test/real CONVERT=${JOYDRV_CONVERT}
    SHOT=${CMAKE_BINARY_DIR}/joypanel.png
    sh ${CMAKE_SOURCE_DIR}/tests/panel/panel_test.sh real)
else()
  set(rj_panel_command sh -c "echo 'the panel over a joystick that answers needs Xvfb, \
xdotool, xwd, ImageMagick, a native C compiler and libsdl2-dev: run scripts/setup-debian.sh, \
then configure again' >&2; exit 1")
endif()
joydrv_wine_test(NAME joypanel_real_joystick PLAIN COMMAND ${rj_panel_command} TIMEOUT 300
  PROPERTIES FIXTURES_REQUIRED "wine;panel_wine" RESOURCE_LOCK joypanel_desktop)
