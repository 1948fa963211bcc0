# What a host links the build's driver with, all written from the export
# table: the import library for the mingw-w64 linker (lib<driver>.dll.a)
# and the one for MSVC's linker and lld-link (<driver>.lib, in the short
# import format), each binding a host's references to the undecorated
# exports; and the C hosts that link them. Included by wine_tests.cmake,
# with the tests on (the generator is a native program).

set(sdk_dlltool ${JOYDRV_ABI_TRIPLET}-dlltool)
if(JOYDRV_ABI_DECORATED_NAMES)
  # Stdcall and register-family names decorated (name@N), bound by -k to
  # the undecorated exports.
  set(sdk_def ${JOYDRV_GEN_DIR}/${JOYDRV_DRIVER}_import.def)
  set(sdk_kill_at -k)
else()
  # Names not decorated: the export list serves.
  set(sdk_def ${JOYDRV_GEN_DIR}/${JOYDRV_DRIVER}.def)
  set(sdk_kill_at "")
endif()

# The mingw dlltool beside the compiler, as CMake found it, else Debian's.
if(CMAKE_DLLTOOL)
  set(sdk_dlltool ${CMAKE_DLLTOOL})
endif()
find_program(JOYDRV_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 REQUIRED
  DOC "llvm-dlltool (Debian's llvm), which writes the MSVC import libraries")
find_program(JOYDRV_LLD_LINK NAMES lld-link lld-link-14 REQUIRED
  DOC "lld-link (Debian's lld), the MSVC-style linker of the MSVC-mode hosts")
find_program(JOYDRV_CLANG clang REQUIRED)
# The x86-64 archiver indexes members of both architectures; each
# architecture's own indexes only its own.
find_program(JOYDRV_BOTH_ABI_AR x86_64-w64-mingw32-ar REQUIRED)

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
  add_executable(example_checks tests/shared/example_checks.cpp tests/common/host_examples.cpp)
  target_include_directories(example_checks PRIVATE ${JOYDRV_INCLUDES}
    tests/common tests/shared/support tools/probe)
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
  add_executable(load_library_host tests/shared/load_library_host.c)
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
      tests/shared/header_host.c tests/shared/own_names_host.c)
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

# The export reference, the import library's names and the bindings come
# from the export table through a small generator, built for this machine.
find_program(JOYDRV_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
set(JOYDRV_EXPORT_REFERENCE ${JOYDRV_GEN_DIR}/export_reference)
add_custom_command(OUTPUT ${JOYDRV_EXPORT_REFERENCE}
  COMMAND ${JOYDRV_HOST_CXX} -std=c++17 -O1 -I${CMAKE_SOURCE_DIR}/src
    -I${CMAKE_SOURCE_DIR}/include ${CMAKE_SOURCE_DIR}/tools/gen/export_reference.cpp
    ${CMAKE_SOURCE_DIR}/tools/gen/bindings.cpp -o ${JOYDRV_EXPORT_REFERENCE}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen/export_reference.cpp
    ${CMAKE_SOURCE_DIR}/tools/gen/bindings.cpp ${CMAKE_SOURCE_DIR}/tools/gen/bindings.h
    ${CMAKE_SOURCE_DIR}/src/exports/export_table.h
    ${CMAKE_SOURCE_DIR}/src/exports/export_info.h
    ${CMAKE_SOURCE_DIR}/src/core/core_ops.h
  VERBATIM)
# One target builds it; every target whose commands run it depends on that
# one, so that parallel builds never write it twice at once.
add_custom_target(export_reference_tool DEPENDS ${JOYDRV_EXPORT_REFERENCE})

# The bindings for hosts that do not read the header (committed, held to
# the table by the native build's bindings_current test).
set(JOYDRV_BINDINGS ${CMAKE_SOURCE_DIR}/bindings/joydrv.pas ${CMAKE_SOURCE_DIR}/bindings/joydrv.py
  ${CMAKE_SOURCE_DIR}/bindings/joydrv.bas)

# The member that turns a host of the other architecture linked with this
# build's import library into an undefined reference naming the library it
# needs, compiled by that architecture's compiler.
set(sdk_wrong_s ${JOYDRV_GEN_DIR}/wrong_architecture.s)
set(sdk_wrong_o ${JOYDRV_GEN_DIR}/wrong_architecture.o)
add_custom_command(OUTPUT ${sdk_wrong_o}
  COMMAND ${JOYDRV_EXPORT_REFERENCE} --wrong-architecture ${JOYDRV_OTHER_ABI_BITS} ${sdk_wrong_s}
  COMMAND ${JOYDRV_OTHER_ABI_CC} -c ${sdk_wrong_s} -o ${sdk_wrong_o}
  DEPENDS ${JOYDRV_EXPORT_REFERENCE}
  VERBATIM)

# Step 1: the decorated names (32 bits). Step 2: the mingw import library,
# its members and symbols named after the driver, not after the build's
# folder (dlltool names them after the paths it is given), with the other
# architecture's member. Step 3: the MSVC import library.
set(JOYDRV_SDK_DIR ${CMAKE_BINARY_DIR}/sdk)
file(MAKE_DIRECTORY ${JOYDRV_SDK_DIR})
set(JOYDRV_IMPORT_LIB ${JOYDRV_SDK_DIR}/lib${JOYDRV_DRIVER}.dll.a)
set(JOYDRV_MSVC_LIB ${JOYDRV_SDK_DIR}/${JOYDRV_DRIVER}.lib)
set(sdk_steps "")
if(JOYDRV_ABI_DECORATED_NAMES)
  set(sdk_steps COMMAND ${JOYDRV_EXPORT_REFERENCE} --import-def ${JOYDRV_DRIVER}.dll ${sdk_def})
endif()
add_custom_command(OUTPUT ${JOYDRV_IMPORT_LIB} ${JOYDRV_MSVC_LIB}
  ${sdk_steps}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${JOYDRV_SDK_DIR}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${JOYDRV_IMPORT_LIB} ${JOYDRV_MSVC_LIB}
  COMMAND ${sdk_dlltool} --kill-at --temp-prefix ${JOYDRV_DRIVER} -d ${sdk_def}
    -D ${JOYDRV_DRIVER}.dll -l lib${JOYDRV_DRIVER}.dll.a
  COMMAND ${JOYDRV_BOTH_ABI_AR} rs ${JOYDRV_IMPORT_LIB} ${sdk_wrong_o}
  COMMAND ${JOYDRV_LLVM_DLLTOOL} -m ${JOYDRV_ABI_LLVM_MACHINE} ${sdk_kill_at} -d ${sdk_def}
    -D ${JOYDRV_DRIVER}.dll -l ${JOYDRV_MSVC_LIB}
  DEPENDS ${JOYDRV_EXPORT_REFERENCE} ${sdk_wrong_o} ${JOYDRV_DEF}
  WORKING_DIRECTORY ${JOYDRV_SDK_DIR}
  VERBATIM)
add_custom_target(${JOYDRV_DRIVER}_import ALL DEPENDS ${JOYDRV_IMPORT_LIB} ${JOYDRV_MSVC_LIB})
add_dependencies(${JOYDRV_DRIVER}_import export_reference_tool)
add_library(${JOYDRV_DRIVER}_sdk INTERFACE)
target_include_directories(${JOYDRV_DRIVER}_sdk INTERFACE ${CMAKE_SOURCE_DIR}/include)
target_link_libraries(${JOYDRV_DRIVER}_sdk INTERFACE ${JOYDRV_IMPORT_LIB})
add_dependencies(${JOYDRV_DRIVER}_sdk ${JOYDRV_DRIVER}_import)

# The MSVC-mode host: every function of the header that MSVC can declare
# (on 32 bits the stdcall and cdecl families; on 64 bits all three) through
# its prototype, compiled by Clang for the MSVC target, linked by lld-link
# with its defaults (SAFESEH on 32 bits) against <driver>.lib. With no
# Windows SDK or CRT here, it links a runtime of its own
# (tests/msvc/msvc_runtime.c) and a kernel32.lib written by llvm-dlltool.
set(msvc_dir ${CMAKE_BINARY_DIR}/msvc_host)
set(msvc_host ${CMAKE_BINARY_DIR}/bin/header_host_msvc.exe)
set(msvc_kernel32_def ${msvc_dir}/kernel32.def)
set(msvc_flags --target=${JOYDRV_ABI_CLANG_MSVC_TARGET} -O0 -Wall -Wextra -Werror
  -I${CMAKE_SOURCE_DIR}/tests/msvc/include -I${CMAKE_SOURCE_DIR}/include)
file(READ ${CMAKE_SOURCE_DIR}/tests/msvc/kernel32.def msvc_kernel32)
if(NOT JOYDRV_ABI_DECORATED_NAMES)
  string(REGEX REPLACE "@[0-9]+" "" msvc_kernel32 "${msvc_kernel32}")
endif()
file(WRITE ${msvc_kernel32_def} "${msvc_kernel32}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/msvc/kernel32.def)
add_custom_command(OUTPUT ${msvc_host}
  COMMAND ${JOYDRV_LLVM_DLLTOOL} -m ${JOYDRV_ABI_LLVM_MACHINE} ${sdk_kill_at} -d ${msvc_kernel32_def}
    -l ${msvc_dir}/kernel32.lib
  COMMAND ${JOYDRV_CLANG} ${msvc_flags} -c ${CMAKE_SOURCE_DIR}/tests/shared/header_host.c
    -o ${msvc_dir}/header_host.obj
  COMMAND ${JOYDRV_CLANG} ${msvc_flags} -c ${CMAKE_SOURCE_DIR}/tests/msvc/msvc_runtime.c
    -o ${msvc_dir}/msvc_runtime.obj
  COMMAND ${JOYDRV_LLD_LINK} /nologo /nodefaultlib /subsystem:console /out:${msvc_host}
    ${msvc_dir}/header_host.obj ${msvc_dir}/msvc_runtime.obj ${JOYDRV_MSVC_LIB}
    ${msvc_dir}/kernel32.lib
  DEPENDS ${CMAKE_SOURCE_DIR}/tests/shared/header_host.c ${CMAKE_SOURCE_DIR}/tests/msvc/msvc_runtime.c
    ${msvc_kernel32_def} ${CMAKE_SOURCE_DIR}/include/joydrv32.h
    ${JOYDRV_MSVC_LIB}
  VERBATIM)
add_custom_target(header_host_msvc ALL DEPENDS ${msvc_host})
add_dependencies(header_host_msvc ${JOYDRV_DRIVER} ${JOYDRV_DRIVER}_import)
joydrv_wine_test(NAME header_host_msvc PLAIN COMMAND wine ${msvc_host}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
  PROPERTIES PASS_REGULAR_EXPRESSION "header_host: ok")

# The C hosts through the header and the mingw import library.
joydrv_c_hosts(${JOYDRV_DRIVER}_sdk ${JOYDRV_ABI_CLANG_TARGET})

# A host of the other architecture given this build's import library fails
# to link, saying which library it needs: by the library's path through the
# member above; by -l, through the same member, or where the other
# architecture's linker skips this library as incompatible, through the
# linker script lib/lib<driver>.a that the package holds.
set(sdk_marker "undefined reference to `joydrv_link_error_this_host_is_${JOYDRV_OTHER_ABI_BITS}_bit_use_lib${JOYDRV_OTHER_DRIVER}_dll_a'")
if(JOYDRV_ABI_WRONG_ARCH_SCRIPT)
  set(JOYDRV_WRONG_ARCH_SCRIPT ${JOYDRV_SDK_DIR}/lib${JOYDRV_DRIVER}.a)
  configure_file(${CMAKE_SOURCE_DIR}/tools/gen/wrong_architecture.ld ${JOYDRV_WRONG_ARCH_SCRIPT}
    COPYONLY)
  joydrv_wrong_library_test(${JOYDRV_IMPORT_LIB} ${JOYDRV_OTHER_ABI_CC} ${sdk_marker}
    "link this ${JOYDRV_OTHER_ABI_BITS}-bit host with lib${JOYDRV_OTHER_DRIVER}.dll.a")
else()
  set(JOYDRV_WRONG_ARCH_SCRIPT "")
  joydrv_wrong_library_test(${JOYDRV_IMPORT_LIB} ${JOYDRV_OTHER_ABI_CC} ${sdk_marker} ${sdk_marker})
endif()
