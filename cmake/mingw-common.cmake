# What both mingw-w64 toolchain files share: the ABI's facts
# (cmake/abi.cmake, by CMAKE_SYSTEM_PROCESSOR) give the triplet. Each
# compiler is taken from the environment when set there, else it is
# Debian's name for it.
include(${CMAKE_CURRENT_LIST_DIR}/abi.cmake)
foreach(tool CC CXX RC)
  if(DEFINED ENV{JOYDRV_${tool}} AND NOT "$ENV{JOYDRV_${tool}}" STREQUAL "")
    set(joydrv_${tool} "$ENV{JOYDRV_${tool}}")
  elseif(tool STREQUAL CC)
    set(joydrv_${tool} ${JOYDRV_ABI_TRIPLET}-gcc-posix)
  elseif(tool STREQUAL CXX)
    set(joydrv_${tool} ${JOYDRV_ABI_TRIPLET}-g++-posix)
  else()
    set(joydrv_${tool} ${JOYDRV_ABI_TRIPLET}-windres)
  endif()
endforeach()
set(CMAKE_C_COMPILER ${joydrv_CC})
set(CMAKE_CXX_COMPILER ${joydrv_CXX})
set(CMAKE_ASM_COMPILER ${joydrv_CC})
set(CMAKE_RC_COMPILER ${joydrv_RC})
# Debian keeps the Windows headers and libraries under /usr/<triplet>; a
# native mingw-w64 (MSYS2) finds its own.
if(EXISTS /usr/${JOYDRV_ABI_TRIPLET})
  set(CMAKE_FIND_ROOT_PATH /usr/${JOYDRV_ABI_TRIPLET})
  set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
endif()
if(NOT CMAKE_HOST_WIN32)
  set(CMAKE_CROSSCOMPILING_EMULATOR wine)
endif()
