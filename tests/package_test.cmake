# Builds the release ZIP with CPack, unpacks it into an empty folder and
# runs the checker and the monitor from there under Wine, so that nothing
# outside the ZIP can help them.
#   cmake -DCPACK=cpack -DWINE=wine -DBUILD=<build dir> -DPACKAGE=<name>
#         -P package_test.cmake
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

set(expected joydrv32.dll joysim32.dll joydrv32.def joymon.exe joycheck.exe
  README.md LICENSE include/joydrv32.h lib/libjoydrv32.dll.a lib/libjoydrv32.a
  examples/stdcall_host.c examples/cdecl_host.c examples/python_host.py
  examples/vba_declares.bas examples/pascal_host.pas)
foreach(f IN LISTS expected)
  if(NOT EXISTS ${dir}/${f})
    message(FATAL_ERROR "the package lacks ${f}")
  endif()
endforeach()

# Runs one command from the unpacked folder; returns its output and code.
function(run_from_package out_var rc_var)
  execute_process(COMMAND ${WINE} ${ARGN} WORKING_DIRECTORY ${dir}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${ARGN}:\n${out}${err}")
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${rc_var} "${rc}" PARENT_SCOPE)
endfunction()

foreach(driver joydrv32.dll joysim32.dll)
  run_from_package(out rc joycheck.exe ${driver})
  if(NOT rc EQUAL 0 OR NOT out MATCHES "summary:")
    message(FATAL_ERROR "joycheck ${driver} failed from the package")
  endif()
endforeach()
run_from_package(out rc joymon.exe --once)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "joymon --once failed from the package")
endif()
if(NOT out MATCHES "joystick POV.*relais D")
  message(FATAL_ERROR "joymon --once showed no channel table")
endif()
