# The facts of x86-64 (joydrv64.dll), chosen by cmake/abi.cmake for an
# x86_64 target and for the native build on an x86-64 machine.
# cmake/abi/x86.cmake states the same facts for 32-bit x86.

# --- names -----------------------------------------------------------------

# The pointer size, which the drivers' detail texts name, and the preset,
# whose name is also the package's suffix (joydrv64-1.0.0-win64.zip).
set(JOYDRV_ABI_BITS 64)
set(JOYDRV_ABI_PRESET win64)
set(JOYDRV_ABI_TOOLCHAIN mingw-x86_64.cmake)
# The shipped driver and its simulated joystick. The test builds of the
# driver are named likewise, joy<what><bits>: joybad64, joyswap64.
set(JOYDRV_DRIVER joydrv64)
set(JOYDRV_SIMULATED joysim64)
# The other x86 ABI: its compiler builds the DLL and the import-library
# member of the wrong architecture, its build is the one cross_abi
# compares with, and its package is the one a host of its size is sent to.
set(JOYDRV_ABI_OTHER x86)

# --- compilers -------------------------------------------------------------

# mingw-w64's triplet, which names the compilers, windres and dlltool, and
# Debian's package of its GCC.
set(JOYDRV_ABI_TRIPLET x86_64-w64-mingw32)
set(JOYDRV_ABI_DEBIAN_GCC gcc-mingw-w64-x86-64)
set(JOYDRV_ABI_DEBIAN_WINE "`apt-get install wine wine64`")
# Clang's targets for the mingw-w64 and the MSVC environment, the machine
# llvm-dlltool writes MSVC import libraries for, MSVC's and Delphi's names.
set(JOYDRV_ABI_CLANG_TARGET x86_64-w64-windows-gnu)
set(JOYDRV_ABI_CLANG_MSVC_TARGET x86_64-pc-windows-msvc)
set(JOYDRV_ABI_LLVM_MACHINE i386:x86-64)
set(JOYDRV_ABI_MSVC_MACHINE x64)
set(JOYDRV_ABI_DELPHI dcc64)
# Free Pascal's target, and its compiler for it: Debian's own ppcx64,
# which targets Win64 itself.
set(JOYDRV_ABI_FPC_TARGET x86_64-win64)
set(JOYDRV_ABI_FPC_FLAGS -Twin64 -Px86_64)
set(JOYDRV_ABI_FPC_CROSS_COMPILER "")

# --- conventions -----------------------------------------------------------

# One calling convention, whose names are not decorated: the three
# families are alike to the linker and to joycheck.
set(JOYDRV_ABI_ONE_CONVENTION ON)
set(JOYDRV_ABI_DECORATED_NAMES OFF)
set(JOYDRV_ABI_PACKAGE_CONVENTIONS "On 64 bits the three families of names (`std...`, `c...` and the bare names) are one calling convention, so a host may call any of them alike; `sadouble` and `sbdouble` take the channel first. MSVC declares all @JOYDRV_EXPORT_COUNT@.")
# Real results come back in RAX or XMM0 and MXCSR rounds: no x87 probe.
set(JOYDRV_ABI_X87 OFF)
# Every function keeps its unwind data, through which the system unwinds
# a host's exception raised inside a call; a copy without it must fail the
# unwind test (unwind_needs_unwind_data).
set(JOYDRV_ABI_UNWIND_DATA ON)
# The seam rounds on the bits by MXCSR's rounding mode (src/abi/x86_64.h),
# which the native build's abi_test compares with the processor's own
# conversions.
set(JOYDRV_ABI_SEAM_ROUNDS_ON_BITS ON)

# --- the other ABI ---------------------------------------------------------

# A 32-bit linker given -ljoydrv64 reads libjoydrv64.dll.a and meets its
# 32-bit member, which names the library it needs: no linker script.
set(JOYDRV_ABI_WRONG_ARCH_SCRIPT OFF)
# Every answer is the 32-bit driver's: cross_abi compares the two builds.
set(JOYDRV_ABI_COMPARES_WITH_OTHER ON)

# --- this ABI's own sources ------------------------------------------------

# The files of the tools and tests that are this ABI's own, listed in its
# folder of the tools.
include(${CMAKE_CURRENT_LIST_DIR}/../../tools/abi/x86_64/sources.cmake)
