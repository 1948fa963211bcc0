#!/bin/sh
# Proves that the current driver answers exactly as the driver of an older
# revision: builds BASE_REV's joydrv32.dll in a temporary worktree under
# build/differential, copies it beside the joystick test double as
# joyold32.dll and runs the differential program (tests/x86/differential.cpp)
# on the two. docs/RELIABILITY.md says what it compares.
#
#   scripts/differential.sh BASE_REV         e.g. HEAD~1, a tag or a commit
#   scripts/differential.sh --dll OLD.dll    an old driver already built
#
# Exits with the program's status: 0 when every call matched.
set -eu
cd "$(dirname "$0")/.."
root="$PWD"
build="$root/build/win32"
work="$root/build/differential"
jobs="$(nproc)"

usage() {
  echo "usage: scripts/differential.sh BASE_REV | --dll OLD.dll" >&2
  exit 2
}
case "$#:${1:-}" in
  1:--dll | 1:-*) usage ;;
  1:*) ;;
  2:--dll) ;;
  *) usage ;;
esac

# The current driver, its test double and the comparison program.
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target joydrv32 fake_winmm differential -j "$jobs"

if [ "$1" = "--dll" ]; then
  old="$2"
else
  rev="$(git rev-parse --verify "$1^{commit}")"
  rm -rf "$work"
  git worktree prune
  git worktree add --detach "$work/src" "$rev" >/dev/null
  trap 'git -C "$root" worktree remove --force "$work/src"' EXIT
  cmake -S "$work/src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$work/src/cmake/mingw-i686.cmake" >/dev/null
  cmake --build "$work/build" --target joydrv32 -j "$jobs"
  old="$work/build/bin/joydrv32.dll"
  echo "old driver: $rev"
fi
[ -f "$old" ] || { echo "no old driver at $old" >&2; exit 2; }
# Under another name, or the loader would give the first DLL for the second.
cp "$old" "$build/bin/tests/joyold32.dll"

export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all
export WINEDLLOVERRIDES="winmm=n;mscoree,mshtml=;winedbg.exe=d"
[ -d "$WINEPREFIX" ] || wineboot --init
cd "$build/bin/tests"
wine differential.exe joyold32.dll ../joydrv32.dll
