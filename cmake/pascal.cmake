# The Pascal example, built by Free Pascal for the build's ABI and run
# beside the driver in bin/. Free Pascal's Windows units (and, where the
# ABI's facts name one, its cross compiler) are built once from Debian's
# Free Pascal sources into fpc/ of the build folder by scripts/fpc-windows.sh.
find_program(JOYDRV_PPCX64 ppcx64 NO_CMAKE_FIND_ROOT_PATH DOC "Free Pascal's x86-64 compiler")
if(NOT JOYDRV_PPCX64)
  message(FATAL_ERROR "Free Pascal not found (ppcx64), which builds the Pascal example: "
    "install Debian's fp-compiler and fpc-source packages (scripts/setup-debian.sh does)")
endif()
execute_process(COMMAND ${JOYDRV_PPCX64} -iV OUTPUT_VARIABLE fpc_version
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(NOT EXISTS /usr/share/fpcsrc/${fpc_version}/rtl)
  message(FATAL_ERROR "Free Pascal ${fpc_version} sources not found in /usr/share/fpcsrc/"
    "${fpc_version}, from which the Pascal example's Windows units are built: "
    "install Debian's fpc-source package (scripts/setup-debian.sh does)")
endif()

set(fpc_dir ${CMAKE_BINARY_DIR}/fpc)
set(fpc_target ${JOYDRV_ABI_FPC_TARGET})
set(fpc_flags ${JOYDRV_ABI_FPC_FLAGS})
if(JOYDRV_ABI_FPC_CROSS_COMPILER)
  set(fpc_compiler ${fpc_dir}/${JOYDRV_ABI_FPC_CROSS_COMPILER})
else()
  set(fpc_compiler ${JOYDRV_PPCX64})
endif()

set(fpc_stamp ${fpc_dir}/${fpc_target}.stamp)
add_custom_command(OUTPUT ${fpc_stamp}
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/fpc-windows.sh ${fpc_target} ${fpc_dir}
  COMMAND ${CMAKE_COMMAND} -E touch ${fpc_stamp}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/fpc-windows.sh
  COMMENT "Free Pascal's ${fpc_target} units"
  VERBATIM)
# Built by one target, which both Pascal hosts wait for.
add_custom_target(fpc_units DEPENDS ${fpc_stamp})

# The example, and a host that calls every export of the unit joydrv
# (bindings/joydrv.pas) once, written from the export table. Without the
# system's configuration (-n), which names the Linux units; warnings are
# errors.
set(pascal_calls ${JOYDRV_GEN_DIR}/pascal_unit_host.pas)
add_custom_command(OUTPUT ${pascal_calls}
  COMMAND ${JOYDRV_EXPORT_REFERENCE} --pascal-calls ${pascal_calls}
  DEPENDS ${JOYDRV_EXPORT_REFERENCE}
  VERBATIM)
foreach(host pascal_host pascal_unit_host)
  if(host STREQUAL pascal_host)
    set(source ${CMAKE_SOURCE_DIR}/examples/pascal_host.pas)
  else()
    set(source ${pascal_calls})
  endif()
  set(program ${CMAKE_BINARY_DIR}/bin/${host}.exe)
  set(objects ${CMAKE_BINARY_DIR}/${host})
  add_custom_command(OUTPUT ${program}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${objects}
    COMMAND ${fpc_compiler} -n ${fpc_flags} -O2 -Sew -vew -Fu${fpc_dir}/${fpc_target}
      -Fu${CMAKE_SOURCE_DIR}/bindings -FU${objects} -FE${CMAKE_BINARY_DIR}/bin ${source}
    DEPENDS ${source} ${CMAKE_SOURCE_DIR}/bindings/joydrv.pas ${fpc_stamp}
    COMMENT "Compiling ${host}.pas for ${fpc_target}"
    VERBATIM)
  add_custom_target(${host} ALL DEPENDS ${program})
  add_dependencies(${host} ${JOYDRV_DRIVER} export_reference_tool fpc_units)
  joydrv_wine_test(NAME example_${host} PLAIN COMMAND wine ${program}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    PROPERTIES PASS_REGULAR_EXPRESSION "(pascal host|pascal unit host): ok")
endforeach()
