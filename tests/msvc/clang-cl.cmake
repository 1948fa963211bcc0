# The MSVC-mode toolchain of the consumer tests: clang-cl and lld-link for
# MSVC_TARGET (i686-pc-windows-msvc or x86_64-pc-windows-msvc), as a
# Visual Studio developer uses cl and link. No Windows SDK or CRT is on this
# machine, so CMake's check that the compiler links a program is skipped
# and the hosts bring their own runtime (msvc_runtime.c).
set(CMAKE_SYSTEM_NAME Windows)
if(MSVC_TARGET MATCHES "^x86_64")
  set(CMAKE_SYSTEM_PROCESSOR AMD64)
else()
  set(CMAKE_SYSTEM_PROCESSOR X86)
endif()
# Debian installs clang-cl under the release's name only (clang-cl-14).
file(GLOB clang_cl_releases /usr/bin/clang-cl-[0-9]*)
find_program(CMAKE_C_COMPILER NAMES clang-cl ${clang_cl_releases} REQUIRED)
find_program(CMAKE_LINKER NAMES lld-link lld-link-14 REQUIRED)
find_program(CMAKE_AR NAMES llvm-lib llvm-lib-14 REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES llvm-rc llvm-rc-14 REQUIRED)
find_program(CMAKE_MT NAMES llvm-mt llvm-mt-14 REQUIRED)
set(CMAKE_C_COMPILER_TARGET ${MSVC_TARGET})
set(CMAKE_C_COMPILER_WORKS ON)
set(CMAKE_C_STANDARD_LIBRARIES "" CACHE STRING "" FORCE)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
