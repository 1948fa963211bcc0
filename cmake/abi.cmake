# Picks the facts of the target's ABI: cmake/abi/x86.cmake or
# cmake/abi/x86_64.cmake, by the processor the toolchain file names (for the
# native build, the machine's own). Every difference between the 32- and
# the 64-bit build is one of those facts; the rules that build and test a
# driver (cmake/windows.cmake and the files it includes) read them and
# branch on nothing else. The toolchain files include this file for the
# triplet that names the compilers, and the build includes it again once
# the compiler is known, to check that it makes code of the ABI's size.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86)$")
  set(JOYDRV_ABI x86)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(JOYDRV_ABI x86_64)
else()
  message(FATAL_ERROR "no ABI facts for the processor '${CMAKE_SYSTEM_PROCESSOR}': the "
    "driver exists for 32-bit x86 (cmake/abi/x86.cmake) and x86-64 (cmake/abi/x86_64.cmake)")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/abi/${JOYDRV_ABI}.cmake)

if(DEFINED CMAKE_SIZEOF_VOID_P)
  math(EXPR joydrv_compiler_bits "${CMAKE_SIZEOF_VOID_P} * 8")
  if(NOT joydrv_compiler_bits EQUAL JOYDRV_ABI_BITS)
    message(FATAL_ERROR "the target is ${JOYDRV_ABI} (${JOYDRV_ABI_BITS} bits), but the "
      "compiler ${CMAKE_CXX_COMPILER} makes ${joydrv_compiler_bits}-bit code")
  endif()
endif()

# What the rules need to know of the other x86 ABI, from its own facts
# file: JOYDRV_OTHER_ABI_BITS, _PRESET, _TRIPLET, _TOOLCHAIN and the name
# of its driver, JOYDRV_OTHER_DRIVER.
function(joydrv_read_other_abi)
  include(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/abi/${JOYDRV_ABI_OTHER}.cmake)
  foreach(fact BITS PRESET TRIPLET TOOLCHAIN)
    set(JOYDRV_OTHER_ABI_${fact} ${JOYDRV_ABI_${fact}} PARENT_SCOPE)
  endforeach()
  set(JOYDRV_OTHER_DRIVER ${JOYDRV_DRIVER} PARENT_SCOPE)
endfunction()
joydrv_read_other_abi()
