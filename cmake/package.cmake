# The release ZIP of the build's ABI, laid out as host developers know it
# from other Windows libraries:
#   bin/      the driver, its simulated joystick, the monitor, the checker, the panel
#   include/  joydrv32.h
#   lib/      lib<driver>.dll.a (mingw-w64), <driver>.lib (MSVC, clang-cl),
#             <driver>.def, and in the 32-bit ZIP libjoydrv32.a
#             (JOYDRV_ABI_WRONG_ARCH_SCRIPT)
#   lib/cmake/joydrv/    a relocatable CMake package (joydrv::joydrv)
#   lib/pkgconfig/joydrv.pc
#   bindings/ the Pascal unit, the Python module and the VBA module
#   docs/, examples/, README.md (docs/PACKAGE.md.in filled in), LICENSE
# CPack writes it from a build of the preset with the tests on; a build
# configured without them (scripts/run.sh) has a CPack configuration that
# stops and says what to do, rather than an empty ZIP.

# Sets the CPack variables of the ZIP named NAME.
macro(joydrv_cpack name)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME ${JOYDRV_DRIVER})
  set(CPACK_PACKAGE_VENDOR "the joydrv32 developers")
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_FILE_NAME ${name})
  set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
  set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
  include(CPack)
endmacro()

set(JOYDRV_PACKAGE ${JOYDRV_DRIVER}-${PROJECT_VERSION}-${JOYDRV_ABI_PRESET})

if(NOT JOYDRV_TESTS)
  install(CODE "message(FATAL_ERROR \"${CMAKE_BINARY_DIR} was configured with \
JOYDRV_TESTS=OFF (as scripts/run.sh does), which builds no import library and no \
package. Build the package with: cmake --preset ${JOYDRV_ABI_PRESET} && cmake --build --preset \
${JOYDRV_ABI_PRESET} -j2 && cpack --config build/${JOYDRV_ABI_PRESET}/CPackConfig.cmake\")")
  joydrv_cpack(${JOYDRV_PACKAGE})
  return()
endif()

# Defines the ZIP of the build's ABI (the SDK of cmake/sdk.cmake; any
# further files for lib/ given as arguments) and its tests: the one that
# unpacks it into an empty folder and follows its README there, and the
# hosts built from the unpacked ZIP alone.
function(joydrv_package)
  set(PKG_VERSION ${PROJECT_VERSION})
  set(PKG_DRIVER ${JOYDRV_DRIVER})
  set(PKG_PACKAGE ${JOYDRV_PACKAGE})
  set(PKG_SIMULATED ${JOYDRV_SIMULATED})
  set(PKG_ABI ${JOYDRV_ABI_PRESET})
  set(PKG_BITS ${JOYDRV_ABI_BITS})
  set(PKG_OTHER_ABI ${JOYDRV_OTHER_ABI_PRESET})
  set(PKG_OTHER_BITS ${JOYDRV_OTHER_ABI_BITS})
  set(PKG_OTHER_DRIVER ${JOYDRV_OTHER_DRIVER})
  set(PKG_TRIPLET ${JOYDRV_ABI_TRIPLET})
  string(REPLACE ";" " " PKG_FPC_TARGET "${JOYDRV_ABI_FPC_FLAGS}")
  set(PKG_DELPHI ${JOYDRV_ABI_DELPHI})
  set(PKG_MSVC_MACHINE ${JOYDRV_ABI_MSVC_MACHINE})
  set(PKG_CLANG_TARGET ${JOYDRV_ABI_CLANG_MSVC_TARGET})
  set(PKG_DEBIAN_GCC ${JOYDRV_ABI_DEBIAN_GCC})
  set(PKG_DEBIAN_WINE "${JOYDRV_ABI_DEBIAN_WINE}")
  string(CONFIGURE "${JOYDRV_ABI_PACKAGE_CONVENTIONS}" PKG_CONVENTIONS @ONLY)
  set(PKG_OTHER_PACKAGE ${PKG_OTHER_DRIVER}-${PROJECT_VERSION}-${PKG_OTHER_ABI}.zip)
  math(EXPR PKG_SIZEOF_VOID_P "${PKG_BITS} / 8")
  set(def ${JOYDRV_GEN_DIR}/${PKG_DRIVER}.def)
  if(PKG_DRIVER STREQUAL joydrv32)
    set(def ${JOYDRV_DEF})
  endif()
  set(generated ${JOYDRV_GEN_DIR}/package)
  configure_file(${CMAKE_SOURCE_DIR}/docs/PACKAGE.md.in ${generated}/README.md @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/package/joydrvConfig.cmake.in
    ${generated}/joydrvConfig.cmake @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/package/joydrvConfigVersion.cmake.in
    ${generated}/joydrvConfigVersion.cmake @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/package/joydrv.pc.in ${generated}/joydrv.pc @ONLY)

  install(FILES $<TARGET_FILE:${PKG_DRIVER}> $<TARGET_FILE:${PKG_SIMULATED}>
    $<TARGET_FILE:joymon> $<TARGET_FILE:joycheck> $<TARGET_FILE:joypanel>
    DESTINATION bin)
  install(FILES ${generated}/README.md ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION .)
  install(FILES ${CMAKE_SOURCE_DIR}/include/joydrv32.h DESTINATION include)
  install(FILES ${JOYDRV_IMPORT_LIB} ${JOYDRV_MSVC_LIB} ${def} ${ARGN} DESTINATION lib)
  install(FILES ${generated}/joydrvConfig.cmake ${generated}/joydrvConfigVersion.cmake
    DESTINATION lib/cmake/joydrv)
  install(FILES ${generated}/joydrv.pc DESTINATION lib/pkgconfig)
  install(FILES ${CMAKE_SOURCE_DIR}/docs/EXPORTS.md DESTINATION docs)
  install(FILES ${JOYDRV_BINDINGS} DESTINATION bindings)
  install(FILES examples/stdcall_host.c examples/cdecl_host.c
    examples/python_host.py examples/vba_host.bas examples/pascal_host.pas
    DESTINATION examples)
  joydrv_cpack(${PKG_PACKAGE})

  joydrv_wine_test(NAME package_runs_alone PLAIN
    COMMAND ${CMAKE_COMMAND} -DCPACK=${CMAKE_CPACK_COMMAND} -DWINE=wine
      -DBUILD=${CMAKE_BINARY_DIR} -DPACKAGE=${PKG_PACKAGE} -DDRIVER=${PKG_DRIVER}
      -DSIMULATED=${PKG_SIMULATED} -DWRONG_ARCH_SCRIPT=${JOYDRV_ABI_WRONG_ARCH_SCRIPT}
      -P ${CMAKE_SOURCE_DIR}/tests/package_test.cmake
    TIMEOUT 300 PROPERTIES FIXTURES_SETUP package)
  # Hosts built from the unpacked ZIP alone: CMake projects through
  # find_package with mingw-w64 and with clang-cl, a Makefile through
  # pkg-config, a GCC host linking the DLL itself.
  joydrv_wine_test(NAME package_hosts PLAIN
    COMMAND ${CMAKE_COMMAND} -DWINE=wine -DROOT=${CMAKE_BINARY_DIR}/package_test/${PKG_PACKAGE}
      -DWORK=${CMAKE_BINARY_DIR}/package_hosts -DDRIVER=${PKG_DRIVER}
      -DTRIPLET=${PKG_TRIPLET} -DCLANG_TARGET=${PKG_CLANG_TARGET} -DSOURCE=${CMAKE_SOURCE_DIR}
      -DTOOLCHAIN=${CMAKE_SOURCE_DIR}/cmake/${JOYDRV_ABI_TOOLCHAIN}
      -DOTHER_TOOLCHAIN=${CMAKE_SOURCE_DIR}/cmake/${JOYDRV_OTHER_ABI_TOOLCHAIN}
      -DMACHINE=${JOYDRV_ABI_LLVM_MACHINE} -DDECORATED_NAMES=${JOYDRV_ABI_DECORATED_NAMES}
      -DOTHER_PACKAGE=${PKG_OTHER_PACKAGE}
      -DLLVM_DLLTOOL=${JOYDRV_LLVM_DLLTOOL}
      -P ${CMAKE_SOURCE_DIR}/tests/package_hosts.cmake
    TIMEOUT 600 PROPERTIES FIXTURES_REQUIRED package)
endfunction()

# The ZIP also holds the linker script that tells the other architecture's
# linker which library it wants, where the ABI's facts call for one.
joydrv_package(${JOYDRV_WRONG_ARCH_SCRIPT})
