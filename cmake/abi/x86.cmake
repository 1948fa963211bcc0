# The facts of 32-bit x86 (joydrv32.dll), chosen by cmake/abi.cmake for an
# i686 target. cmake/abi/x86_64.cmake states the same facts for x86-64;
# the build rules take every difference between the two builds from them.

# --- names -----------------------------------------------------------------

# The pointer size, which the drivers' detail texts name, and the preset,
# whose name is also the package's suffix (joydrv32-1.0.0-win32.zip).
set(JOYDRV_ABI_BITS 32)
set(JOYDRV_ABI_PRESET win32)
set(JOYDRV_ABI_TOOLCHAIN mingw-i686.cmake)
# The shipped driver and its simulated joystick. The test builds of the
# driver are named likewise, joy<what><bits>: joybad32, joyfail32, joyswap32.
set(JOYDRV_DRIVER joydrv32)
set(JOYDRV_SIMULATED joysim32)
# The other x86 ABI: its compiler builds the DLL and the import-library
# member of the wrong architecture, and its package is the one a host of
# its size is sent to.
set(JOYDRV_ABI_OTHER x86_64)

# --- compilers -------------------------------------------------------------

# mingw-w64's triplet, which names the compilers, windres and dlltool, and
# Debian's package of its GCC.
set(JOYDRV_ABI_TRIPLET i686-w64-mingw32)
set(JOYDRV_ABI_DEBIAN_GCC gcc-mingw-w64-i686)
set(JOYDRV_ABI_DEBIAN_WINE
  "`dpkg --add-architecture i386`, `apt-get update`, then `apt-get install wine wine32:i386`")
# Clang's targets for the mingw-w64 and the MSVC environment, the machine
# llvm-dlltool writes MSVC import libraries for, MSVC's and Delphi's names.
set(JOYDRV_ABI_CLANG_TARGET i686-w64-windows-gnu)
set(JOYDRV_ABI_CLANG_MSVC_TARGET i686-pc-windows-msvc)
set(JOYDRV_ABI_LLVM_MACHINE i386)
set(JOYDRV_ABI_MSVC_MACHINE x86)
set(JOYDRV_ABI_DELPHI dcc32)
# Free Pascal's target, and its compiler for it: the i386 cross compiler
# that scripts/fpc-windows.sh builds into the build folder.
set(JOYDRV_ABI_FPC_TARGET i386-win32)
set(JOYDRV_ABI_FPC_FLAGS -Twin32 -Pi386)
set(JOYDRV_ABI_FPC_CROSS_COMPILER ppcross386)

# --- conventions -----------------------------------------------------------

# Three calling conventions, whose stdcall and register names the linker
# sees decorated (name@N): the import libraries bind them to the
# undecorated exports, and joycheck tells the families apart.
set(JOYDRV_ABI_ONE_CONVENTION OFF)
set(JOYDRV_ABI_DECORATED_NAMES ON)
set(JOYDRV_ABI_PACKAGE_CONVENTIONS "The header declares every export with its calling convention: the stdcall family (names beginning `std`), the cdecl family (names beginning `c`) and the register family (the bare names, called as Pascal's `register` calls). MSVC cannot express the register family on 32 bits, so under MSVC the header declares the other two.")
# Real results come back on the x87 stack and the x87 control word rounds:
# the programs built on the calls through the x87 probe (probe_calls.h)
# are this ABI's, the fallback storage tests and the differential program.
set(JOYDRV_ABI_X87 ON)
# Nothing needs unwind tables: an exception reaches a host's handler
# through the registration records on FS:[0].
set(JOYDRV_ABI_UNWIND_DATA OFF)
# The seam rounds with the x87 itself, so the native build has no rounding
# of its own to compare with the processor's.
set(JOYDRV_ABI_SEAM_ROUNDS_ON_BITS OFF)

# --- the other ABI ---------------------------------------------------------

# A 64-bit linker given -ljoydrv32 skips libjoydrv32.dll.a as incompatible,
# so the package holds the linker script lib/libjoydrv32.a, which tells it
# which library to take.
set(JOYDRV_ABI_WRONG_ARCH_SCRIPT ON)
# The 32-bit driver is the one whose answers the 64-bit one is held to.
set(JOYDRV_ABI_COMPARES_WITH_OTHER OFF)

# --- this ABI's own sources ------------------------------------------------

# The files of the tools and tests that are this ABI's own, listed in its
# folder of the tools.
include(${CMAKE_CURRENT_LIST_DIR}/../../tools/abi/x86/sources.cmake)
