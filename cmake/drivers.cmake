# How a driver DLL is made: the same core and adapters over one joystick
# source, its export list, its version resource and the flags every driver
# shares. The driver, its simulated joystick and each test build of it
# (joybad32, joyfail32, joyswap32; joybad64, joyswap64) are each one call
# of joydrv_add_driver.

set(JOYDRV_GEN_DIR ${CMAKE_BINARY_DIR}/generated)
set(JOYDRV_DEF ${CMAKE_SOURCE_DIR}/joydrv32.def)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${JOYDRV_DEF})
# The number of exports, as the export list gives it (a test proves that
# the list and the export table agree), for the tests and texts that name it.
file(STRINGS ${JOYDRV_DEF} joydrv_def_names REGEX "^  [a-z][a-z0-9]*$")
list(LENGTH joydrv_def_names JOYDRV_EXPORT_COUNT)

# No C/C++ runtime DLL beside a program: everything but the Windows system
# DLLs is linked in.
set(JOYDRV_STATIC_LINK -static -static-libgcc -static-libstdc++)
# No exceptions and no RTTI in a DLL, and no unwind tables where the ABI
# needs no unwind data (JOYDRV_ABI_UNWIND_DATA).
set(JOYDRV_DLL_FLAGS -fno-exceptions -fno-rtti)
if(NOT JOYDRV_ABI_UNWIND_DATA)
  list(APPEND JOYDRV_DLL_FLAGS -fno-asynchronous-unwind-tables)
endif()

# Compiles a version resource for TARGET, whose file is FILE_NAME, with the
# description DESCRIPTION (an rc string expression) and file type TYPE. A
# driver passes the path of its joystick source as BACKEND: the resource
# reads the driver's texts from it.
function(joydrv_version_resource target file_name type description)
  cmake_parse_arguments(PARSE_ARGV 4 VR "" "BACKEND" "")
  set(VR_NAME ${target})
  set(VR_FILE ${file_name})
  set(VR_TYPE ${type})
  set(VR_DESCRIPTION ${description})
  # The product is the driver of the build's ABI: joydrv32 or joydrv64.
  set(VR_PRODUCT ${JOYDRV_DRIVER})
  set(VR_VERSION ${PROJECT_VERSION})
  set(VR_MAJOR ${PROJECT_VERSION_MAJOR})
  set(VR_MINOR ${PROJECT_VERSION_MINOR})
  set(VR_PATCH ${PROJECT_VERSION_PATCH})
  set(VR_INCLUDE "")
  set(depends)
  if(VR_BACKEND)
    set(VR_INCLUDE "#define JOYDRV_ABI_BITS_TEXT \"${JOYDRV_ABI_BITS}\"\n#include \"${VR_BACKEND}\"")
    set(depends ${VR_BACKEND})
  endif()
  set(rc ${JOYDRV_GEN_DIR}/${target}_version.rc)
  set(obj ${JOYDRV_GEN_DIR}/${target}_version.o)
  configure_file(${CMAKE_SOURCE_DIR}/tools/version.rc.in ${rc} @ONLY)
  add_custom_command(OUTPUT ${obj}
    COMMAND ${CMAKE_RC_COMPILER} -I${CMAKE_SOURCE_DIR}/src -i ${rc} -O coff -o ${obj}
    DEPENDS ${rc} ${depends}
    VERBATIM)
  target_sources(${target} PRIVATE ${obj})
endfunction()

# Defines the driver DLL NAME (NAME.dll) over the joystick source BACKEND,
# a file of src/platform (or, for a test fixture, a full path). Its exports
# are joydrv32.def's under its own library name unless DEF names another
# list; LIBS are the system libraries its source needs; OUTPUT_DIRECTORY
# places the DLL elsewhere than bin/; STORAGE_SYSTEM names the source of
# the system services its per-thread storage uses, for a test build whose
# services fail.
function(joydrv_add_driver name backend)
  cmake_parse_arguments(PARSE_ARGV 2 DRV "" "DEF;OUTPUT_DIRECTORY;STORAGE_SYSTEM" "LIBS")
  if(NOT DRV_STORAGE_SYSTEM)
    set(DRV_STORAGE_SYSTEM src/platform/win32_storage_system.cpp)
  endif()
  if(DRV_DEF)
    set(def ${DRV_DEF})
  elseif(name STREQUAL "joydrv32")
    set(def ${JOYDRV_DEF})
  else()
    file(READ ${JOYDRV_DEF} def_text)
    string(REPLACE "LIBRARY joydrv32.dll" "LIBRARY ${name}.dll" def_text "${def_text}")
    string(REPLACE "; Export list of joydrv32.dll" "; Export list of ${name}.dll" def_text
      "${def_text}")
    set(def ${JOYDRV_GEN_DIR}/${name}.def)
    file(CONFIGURE OUTPUT ${def} CONTENT "${def_text}" @ONLY)
  endif()
  if(IS_ABSOLUTE ${backend})
    set(backend_source ${backend})
  else()
    set(backend_source ${CMAKE_SOURCE_DIR}/src/platform/${backend})
  endif()
  add_library(${name} SHARED
    ${JOYDRV_CORE_SOURCES} ${JOYDRV_EXPORT_SOURCES}
    ${backend_source}
    src/platform/win32_thread_storage.cpp
    src/platform/win32_module_joystick.cpp
    ${DRV_STORAGE_SYSTEM}
    ${def})
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name}
    ARCHIVE_OUTPUT_DIRECTORY ${JOYDRV_GEN_DIR})
  if(DRV_OUTPUT_DIRECTORY)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${DRV_OUTPUT_DIRECTORY})
  endif()
  target_include_directories(${name} PRIVATE ${JOYDRV_INCLUDES})
  target_compile_options(${name} PRIVATE ${JOYDRV_WARNINGS} ${JOYDRV_DLL_FLAGS})
  target_compile_definitions(${name} PRIVATE JOYDRV_ABI_BITS_TEXT="${JOYDRV_ABI_BITS}")
  # The .def lists undecorated names; the stdcall fixup maps each to its
  # decorated symbol (ea@4, sad@12, stdsad@12, ...: GCC counts register
  # arguments in the byte count too).
  target_link_options(${name} PRIVATE ${JOYDRV_STATIC_LINK}
    -Wl,--enable-stdcall-fixup -Wl,--no-insert-timestamp -s)
  if(DRV_LIBS)
    target_link_libraries(${name} PRIVATE ${DRV_LIBS})
  endif()
  joydrv_version_resource(${name} ${name}.dll VFT_DLL JOYDRV_DETAIL_TEXT
    BACKEND ${backend_source})
endfunction()
