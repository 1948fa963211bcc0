# Cross build for 64-bit Windows with mingw-w64 (posix thread model, which
# GoogleTest needs for std::mutex); programs run under 64-bit Wine, or
# directly when CMake runs on Windows. The compilers are Debian's unless the
# environment names others: JOYDRV_CC, JOYDRV_CXX and JOYDRV_RC (for
# example gcc, g++ and windres in an MSYS2 MINGW64 or UCRT64 shell).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
