# What a host links the build's driver with, all written from the export
# table: the import library for the mingw-w64 linker (lib<driver>.dll.a)
# and the one for MSVC's linker and lld-link (<driver>.lib, in the short
# import format), each binding a host's references to the undecorated
# exports; and the C hosts that link them. Included by win32.cmake and
# win64.cmake after their drivers, with the tests on (the generator is a
# native program).

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(sdk_bits 64)
  set(sdk_other_bits 32)
  set(sdk_dlltool x86_64-w64-mingw32-dlltool)
  set(sdk_llvm_machine i386:x86-64)
  set(sdk_msvc_target x86_64-pc-windows-msvc)
  # On 64-bit Windows the names are not decorated: the export list serves.
  set(sdk_def ${JOYDRV_GEN_DIR}/${JOYDRV_DRIVER}.def)
  set(sdk_kill_at "")
else()
  set(sdk_bits 32)
  set(sdk_other_bits 64)
  set(sdk_dlltool i686-w64-mingw32-dlltool)
  set(sdk_llvm_machine i386)
  set(sdk_msvc_target i686-pc-windows-msvc)
  # Stdcall and register-family names decorated (name@N), bound by -k to
  # the undecorated exports.
  set(sdk_def ${JOYDRV_GEN_DIR}/${JOYDRV_DRIVER}_import.def)
  set(sdk_kill_at -k)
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
if(sdk_bits EQUAL 64)
  find_program(JOYDRV_OTHER_ABI_CC i686-w64-mingw32-gcc-posix REQUIRED)
else()
  find_program(JOYDRV_OTHER_ABI_CC x86_64-w64-mingw32-gcc-posix REQUIRED)
endif()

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
  COMMAND ${JOYDRV_EXPORT_REFERENCE} --wrong-architecture ${sdk_other_bits} ${sdk_wrong_s}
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
if(sdk_bits EQUAL 32)
  set(sdk_steps COMMAND ${JOYDRV_EXPORT_REFERENCE} --import-def ${JOYDRV_DRIVER}.dll ${sdk_def})
endif()
add_custom_command(OUTPUT ${JOYDRV_IMPORT_LIB} ${JOYDRV_MSVC_LIB}
  ${sdk_steps}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${JOYDRV_SDK_DIR}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${JOYDRV_IMPORT_LIB} ${JOYDRV_MSVC_LIB}
  COMMAND ${sdk_dlltool} --kill-at --temp-prefix ${JOYDRV_DRIVER} -d ${sdk_def}
    -D ${JOYDRV_DRIVER}.dll -l lib${JOYDRV_DRIVER}.dll.a
  COMMAND ${JOYDRV_BOTH_ABI_AR} rs ${JOYDRV_IMPORT_LIB} ${sdk_wrong_o}
  COMMAND ${JOYDRV_LLVM_DLLTOOL} -m ${sdk_llvm_machine} ${sdk_kill_at} -d ${sdk_def}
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
set(msvc_flags --target=${sdk_msvc_target} -O0 -Wall -Wextra -Werror
  -I${CMAKE_SOURCE_DIR}/tests/msvc/include -I${CMAKE_SOURCE_DIR}/include)
file(READ ${CMAKE_SOURCE_DIR}/tests/msvc/kernel32.def msvc_kernel32)
if(sdk_bits EQUAL 64)
  string(REGEX REPLACE "@[0-9]+" "" msvc_kernel32 "${msvc_kernel32}")
endif()
file(WRITE ${msvc_kernel32_def} "${msvc_kernel32}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/msvc/kernel32.def)
add_custom_command(OUTPUT ${msvc_host}
  COMMAND ${JOYDRV_LLVM_DLLTOOL} -m ${sdk_llvm_machine} ${sdk_kill_at} -d ${msvc_kernel32_def}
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
joydrv_c_hosts(${JOYDRV_DRIVER}_sdk ${CMAKE_SYSTEM_PROCESSOR}-w64-windows-gnu)

# A host of the other architecture given this build's import library fails
# to link, saying which library it needs: by the library's path through the
# member above; by -l, the 64-bit linker skips the 32-bit library as
# incompatible and reads the linker script lib/libjoydrv32.a.
if(sdk_bits EQUAL 64)
  set(marker32 "undefined reference to `joydrv_link_error_this_host_is_32_bit_use_libjoydrv32_dll_a'")
  joydrv_wrong_library_test(${JOYDRV_IMPORT_LIB} ${JOYDRV_OTHER_ABI_CC} ${marker32} ${marker32})
else()
  set(JOYDRV_WRONG_ARCH_SCRIPT ${JOYDRV_SDK_DIR}/libjoydrv32.a)
  configure_file(${CMAKE_SOURCE_DIR}/tools/gen/wrong_architecture.ld ${JOYDRV_WRONG_ARCH_SCRIPT}
    COPYONLY)
  joydrv_wrong_library_test(${JOYDRV_IMPORT_LIB} ${JOYDRV_OTHER_ABI_CC}
    "undefined reference to `joydrv_link_error_this_host_is_64_bit_use_libjoydrv64_dll_a'"
    "link this 64-bit host with libjoydrv64.dll.a")
endif()
