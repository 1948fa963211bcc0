#!/bin/sh
# Builds and runs both benchmarks: joybench.exe, the driver under Wine with
# the instant joystick double, then the native Google Benchmark of the
# number/text conversions. Every figure is a ratio of two things measured
# alternately in the same run, the median of several repetitions;
# docs/PERFORMANCE.md explains the tables.
#
#   scripts/bench.sh [joybench options, e.g. --repetitions 21 --only Number
#                     or --baseline OTHER/joydrv32.dll]
#
# JOYDRV_BUILD_ROOT chooses where the two builds go (default: build, the
# presets' directories). Each table is also written into the build that
# made it: win32/joybench.txt and host/numtext_bench.txt; nothing is
# written into the source tree.
set -eu
cd "$(dirname "$0")/.."
scripts/setup-debian.sh
jobs="$(nproc)"
root="${JOYDRV_BUILD_ROOT:-build}"
case "$root" in /*) ;; *) root="$PWD/$root" ;; esac

cmake --no-warn-unused-cli -S . -B "$root/win32" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/win32" --target joybench -j "$jobs"
cmake -S . -B "$root/host" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/host" --target numtext_bench -j "$jobs"

# joybench runs beside the instant double (bin/bench/winmm.dll), which the
# override makes Wine load instead of its own winmm.
export WINEPREFIX="$root/win32/wineprefix" WINEDEBUG=-all
export WINEDLLOVERRIDES="winmm=n;mscoree,mshtml=;winedbg.exe=d"
[ -d "$WINEPREFIX" ] || wineboot --init
echo "== joybench (Windows build under Wine)"
# Each table goes to its file first and is shown after, so that a failed
# check still stops the script (sh has no pipefail for a tee).
wine "$root/win32/bin/bench/joybench.exe" --dll "$root/win32/bin/joydrv32.dll" "$@" \
  >"$root/win32/joybench.txt" || { cat "$root/win32/joybench.txt"; exit 1; }
cat "$root/win32/joybench.txt"
echo
echo "== numtext_bench (native build)"
"$root/host/numtext_bench" >"$root/host/numtext_bench.txt" ||
  { cat "$root/host/numtext_bench.txt"; exit 1; }
cat "$root/host/numtext_bench.txt"
