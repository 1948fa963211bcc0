# The Wine environment of every test, stated once. Each build has a Wine
# prefix of its own; the prefix is made once, before the first Wine test.
# A crash ends the program instead of waiting in Wine's debugger.
set(JOYDRV_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(JOYDRV_WINE_OVERRIDES "mscoree,mshtml=\\;winedbg.exe=d")

# Tests of the shipped DLL beside the joystick test double: winmm.dll is
# taken from the program's folder.
set(JOYDRV_WINE_ENV
  WINEPREFIX=${JOYDRV_WINEPREFIX}
  WINEDEBUG=-all
  "WINEDLLOVERRIDES=winmm=n\\;${JOYDRV_WINE_OVERRIDES}")

# Tests of what a user runs, against Wine's own winmm (no joystick), as on
# a user's machine.
set(JOYDRV_PLAIN_WINE_ENV
  WINEPREFIX=${JOYDRV_WINEPREFIX}
  WINEDEBUG=-all
  "WINEDLLOVERRIDES=${JOYDRV_WINE_OVERRIDES}")

if(JOYDRV_TESTS)
  add_test(NAME wine_prefix COMMAND wineboot --init)
  set_tests_properties(wine_prefix PROPERTIES ENVIRONMENT "${JOYDRV_WINE_ENV}"
    FIXTURES_SETUP wine TIMEOUT 300)
endif()

# Adds a test that runs under Wine once the prefix exists. PLAIN runs it
# against Wine's own winmm instead of the test double; the other arguments
# are add_test's (NAME, COMMAND, WORKING_DIRECTORY) and, after PROPERTIES,
# further test properties.
function(joydrv_wine_test)
  cmake_parse_arguments(PARSE_ARGV 0 WT "PLAIN" "NAME;WORKING_DIRECTORY;TIMEOUT"
    "COMMAND;PROPERTIES")
  set(env "${JOYDRV_WINE_ENV}")
  if(WT_PLAIN)
    set(env "${JOYDRV_PLAIN_WINE_ENV}")
  endif()
  if(NOT WT_TIMEOUT)
    set(WT_TIMEOUT 120)
  endif()
  if(WT_WORKING_DIRECTORY)
    add_test(NAME ${WT_NAME} COMMAND ${WT_COMMAND} WORKING_DIRECTORY ${WT_WORKING_DIRECTORY})
  else()
    add_test(NAME ${WT_NAME} COMMAND ${WT_COMMAND})
  endif()
  set_tests_properties(${WT_NAME} PROPERTIES ENVIRONMENT "${env}" FIXTURES_REQUIRED wine
    TIMEOUT ${WT_TIMEOUT} ${WT_PROPERTIES})
endfunction()
