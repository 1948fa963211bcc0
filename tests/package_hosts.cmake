# Builds hosts from an unpacked ZIP alone, as their developers would, and
# runs each beside the ZIP's driver under Wine:
#   1. CMake projects (tests/consumer) through find_package(joydrv), once
#      with the mingw-w64 toolchain and once with clang-cl and lld-link;
#   2. the same project for the other architecture, which must be told
#      which ZIP it needs;
#   3. a Makefile host with its flags from lib/pkgconfig/joydrv.pc;
#   4. a GCC host that links the DLL itself, with no macro defined.
#   cmake -DWINE=wine -DROOT=<unpacked ZIP> -DWORK=<dir> -DDRIVER=joydrv32
#         -DTRIPLET=<mingw triplet> -DCLANG_TARGET=<msvc target>
#         -DTOOLCHAIN=<the ABI's toolchain file> -DOTHER_TOOLCHAIN=<the other's>
#         -DMACHINE=<llvm-dlltool's machine> -DDECORATED_NAMES=ON|OFF
#         -DOTHER_PACKAGE=<the other ABI's ZIP> -DSOURCE=<source tree>
#         -DLLVM_DLLTOOL=<llvm-dlltool> -P package_hosts.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(failures "")

# Runs PROGRAM under Wine in its folder and checks that it printed EXPECTED.
function(run_host program expected)
  get_filename_component(dir ${program} DIRECTORY)
  execute_process(COMMAND ${WINE} ${program} WORKING_DIRECTORY ${dir}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${program}:\n${out}")
  if(NOT rc EQUAL 0 OR NOT out MATCHES "${expected}")
    set(failures "${failures}${program} did not print '${expected}' (exit ${rc}):\n${out}${err}\n"
      PARENT_SCOPE)
  endif()
endfunction()

# Configures and builds the consumer project in WORK/NAME with ARGN.
function(build_consumer name)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE}/tests/consumer -B ${WORK}/${name}
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=${ROOT} ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc EQUAL 0)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/${name}
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  endif()
  if(NOT rc EQUAL 0)
    set(failures "${failures}the ${name} consumer did not build:\n${out}\n" PARENT_SCOPE)
  endif()
endfunction()

# Step 1: mingw-w64, then clang-cl with its own kernel32.lib (the hosts'
# runtime is tests/msvc/msvc_runtime.c).
build_consumer(mingw -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
run_host(${WORK}/mingw/header_host.exe "header_host: ok")
run_host(${WORK}/mingw/stdcall_host.exe "stdcall host: ok")

file(READ ${SOURCE}/tests/msvc/kernel32.def kernel32)
if(NOT DECORATED_NAMES)
  string(REGEX REPLACE "@[0-9]+" "" kernel32 "${kernel32}")
endif()
file(WRITE ${WORK}/kernel32.def "${kernel32}")
execute_process(COMMAND ${LLVM_DLLTOOL} -m ${MACHINE} -k -d ${WORK}/kernel32.def
  -l ${WORK}/kernel32.lib COMMAND_ERROR_IS_FATAL ANY)
build_consumer(clang-cl -DCMAKE_TOOLCHAIN_FILE=${SOURCE}/tests/msvc/clang-cl.cmake
  -DMSVC_TARGET=${CLANG_TARGET} -DKERNEL32_LIB=${WORK}/kernel32.lib)
run_host(${WORK}/clang-cl/header_host.exe "header_host: ok")

# Step 2: a project of the other pointer size finds only this ZIP, and is
# told which one it needs.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE}/tests/consumer -B ${WORK}/other
    -DCMAKE_PREFIX_PATH=${ROOT} -DCMAKE_TOOLCHAIN_FILE=${OTHER_TOOLCHAIN}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("the other architecture's project:\n${out}")
if(rc EQUAL 0 OR NOT out MATCHES "use ${OTHER_PACKAGE}")
  string(APPEND failures "a project of the other architecture was not told to use ${OTHER_PACKAGE}\n")
endif()

# Step 3: make and pkg-config.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_LIBDIR=${ROOT}/lib/pkgconfig
    make -f ${SOURCE}/tests/consumer/Makefile CC=${TRIPLET}-gcc
    SOURCE=${ROOT}/examples/cdecl_host.c OUT=${ROOT}/bin/cdecl_host_pkgconfig.exe
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("make with pkg-config:\n${out}")
if(NOT rc EQUAL 0)
  string(APPEND failures "the pkg-config host did not build:\n${out}\n")
else()
  run_host(${ROOT}/bin/cdecl_host_pkgconfig.exe "cdecl host: ok")
endif()

# Step 4: the DLL itself given to the linker (the stdcall fixup binds the
# decorated names to the undecorated exports, quietly when asked).
execute_process(COMMAND ${TRIPLET}-gcc -std=c99 -Wall -Wextra -Werror
    -I${ROOT}/include ${SOURCE}/tests/shared/header_host.c -Wl,--enable-stdcall-fixup
    ${ROOT}/bin/${DRIVER}.dll -o ${ROOT}/bin/header_host_direct.exe
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  string(APPEND failures "a host linking ${DRIVER}.dll itself did not build:\n${out}\n")
else()
  run_host(${ROOT}/bin/header_host_direct.exe "header_host: ok")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
