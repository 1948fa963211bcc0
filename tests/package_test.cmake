# Builds the release ZIP with CPack, unpacks it into an empty folder and
# follows its README there: the lines of every ```sh block, in order, as one
# shell script (with Wine's settings taken out of the environment, so that
# the README's own must quiet it), and each line of every ```bat block
# through Wine's cmd. Everything runs from the unpacked folder, so nothing
# outside the ZIP can help, and the README cannot drift from what is tested.
#   cmake -DCPACK=cpack -DWINE=wine -DBUILD=<build dir> -DPACKAGE=<name>
#         -DDRIVER=joydrv32 -DSIMULATED=joysim32 -DWRONG_ARCH_SCRIPT=ON|OFF
#         -P package_test.cmake

# Step 1: the ZIP, unpacked into an empty folder.
set(zip ${BUILD}/package/${PACKAGE}.zip)
file(REMOVE ${zip})
execute_process(COMMAND ${CPACK} --config ${BUILD}/CPackConfig.cmake
  WORKING_DIRECTORY ${BUILD} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT EXISTS ${zip})
  message(FATAL_ERROR "cpack failed:\n${out}")
endif()

set(root ${BUILD}/package_test)
file(REMOVE_RECURSE ${root})
file(MAKE_DIRECTORY ${root})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip} WORKING_DIRECTORY ${root}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${zip}")
endif()
set(dir ${root}/${PACKAGE})

# Step 2: every file the README names.
set(expected bin/${DRIVER}.dll bin/${SIMULATED}.dll bin/joymon.exe bin/joycheck.exe
  bin/joypanel.exe README.md LICENSE include/joydrv32.h lib/lib${DRIVER}.dll.a lib/${DRIVER}.lib
  lib/${DRIVER}.def lib/cmake/joydrv/joydrvConfig.cmake lib/cmake/joydrv/joydrvConfigVersion.cmake
  lib/pkgconfig/joydrv.pc bindings/joydrv.pas bindings/joydrv.py bindings/joydrv.bas
  docs/EXPORTS.md examples/stdcall_host.c examples/cdecl_host.c examples/python_host.py
  examples/vba_host.bas examples/pascal_host.pas)
# The linker script that answers the other architecture's -l<driver>
# (in the 32-bit ZIP: a 64-bit -ljoydrv32).
if(WRONG_ARCH_SCRIPT)
  list(APPEND expected lib/lib${DRIVER}.a)
endif()
foreach(f IN LISTS expected)
  if(NOT EXISTS ${dir}/${f})
    message(FATAL_ERROR "the package lacks ${f}")
  endif()
endforeach()

# The import libraries' member names are the driver's, not the build
# folder's (dlltool names them after its output path unless told).
string(REGEX REPLACE "[^A-Za-z0-9]" "_" build_as_name "${BUILD}")
file(STRINGS ${dir}/lib/lib${DRIVER}.dll.a members REGEX "${build_as_name}")
if(members)
  message(FATAL_ERROR "lib/lib${DRIVER}.dll.a has members named after ${BUILD}")
endif()

# The README is the ZIP's own: it links nothing the ZIP lacks.
file(READ ${dir}/README.md readme)
string(REGEX MATCHALL "\\]\\([^)#]+\\)" links "${readme}")
foreach(link IN LISTS links)
  string(REGEX REPLACE "^\\]\\((.*)\\)$" "\\1" target "${link}")
  if(NOT target MATCHES "^https?:" AND NOT EXISTS ${dir}/${target})
    message(FATAL_ERROR "the README links ${target}, which the package lacks")
  endif()
endforeach()
if(readme MATCHES "scripts/|build/")
  message(FATAL_ERROR "the README names the repository's scripts or build folders")
endif()

# Step 3: the README's command blocks. A semicolon would split CMake's
# lists, so it travels as another character until the script is written.
file(READ ${dir}/README.md readme)
string(ASCII 1 semicolon)
string(REPLACE ";" "${semicolon}" readme "${readme}")
string(REGEX MATCHALL "\n```sh\n[^`]*```" sh_blocks "${readme}")
string(REGEX MATCHALL "\n```bat\n[^`]*```" bat_blocks "${readme}")
if(NOT sh_blocks OR NOT bat_blocks)
  message(FATAL_ERROR "the README has no sh or no bat commands")
endif()
set(script "")
foreach(block IN LISTS sh_blocks)
  string(REGEX REPLACE "^\n```sh\n(.*)```$" "\\1" block "${block}")
  string(APPEND script "${block}")
endforeach()
string(REPLACE "${semicolon}" ";" script "${script}")
file(WRITE ${root}/readme_commands.sh "${script}")

# Step 4: the Linux commands, with Wine's settings and the tests' own
# overrides taken away.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=WINEDEBUG --unset=WINEDLLOVERRIDES
    sh -ex ${root}/readme_commands.sh
  WORKING_DIRECTORY ${dir} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("README's sh commands:\n${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a command of the README failed from the package")
endif()
set(checks
  "joymon|joystick POV.*relais D"
  "joycheck on both drivers|summary:.*summary:"
  "stdcall example|stdcall host: ok"
  "cdecl example|cdecl host: ok")
foreach(check IN LISTS checks)
  string(REPLACE "|" ";" check "${check}")
  list(GET check 0 what)
  list(GET check 1 pattern)
  if(NOT out MATCHES "${pattern}")
    message(FATAL_ERROR "the README's commands did not show ${what} (${pattern})")
  endif()
endforeach()
if("${out}${err}" MATCHES "[0-9a-f]+:(err|fixme|warn):")
  message(FATAL_ERROR "Wine printed its own messages despite the README's settings")
endif()

# Step 5: the Windows commands, each through cmd as a console would run it.
foreach(block IN LISTS bat_blocks)
  string(REGEX REPLACE "^\n```bat\n(.*)```$" "\\1" block "${block}")
  string(REPLACE "\n" ";" lines "${block}")
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      continue()
    endif()
    string(REPLACE "${semicolon}" ";" line "${line}")
    separate_arguments(words WINDOWS_COMMAND "${line}")
    execute_process(COMMAND ${WINE} cmd /c ${words} WORKING_DIRECTORY ${dir}
      INPUT_FILE /dev/null RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    message("${line}:\n${out}${err}")
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "'${line}' failed from the package (exit ${rc})")
    endif()
  endforeach()
endforeach()
