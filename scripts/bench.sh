#!/bin/sh
# Builds and runs the benchmarks, and makes the performance notes' tables
# and plot from their results. Every figure is a ratio of two things
# measured alternately in the same run, the median of several repetitions;
# docs/PERFORMANCE.md explains the tables.
#
#   scripts/bench.sh [--docs] [--abi win32|win64] [joybench options,
#                     e.g. --repetitions 21, --only Number,
#                     --baseline OTHER/joydrv32.dll with --abi win32]
#
# For each driver (joydrv32.dll, joydrv64.dll) joybench runs twice under
# Wine: beside the instant joystick double (the driver's own cost, the
# conversions, the checks), then against Wine's own winmm (the reads and
# their target). Then the native Google Benchmark of the conversions runs.
# Everything goes into bench/ of the build root (JOYDRV_BUILD_ROOT, by
# default build/): joybench-ABI.txt as printed, joybench-ABI.tsv the results
# of both runs, numtext_bench.txt, and, made from the results by
# scripts/bench-tables.awk and scripts/bench-plot.gp, tables.md and
# by-exponent.svg (an ABI not run this time keeps its last results). With
# --docs (a full run of both drivers) the results and the plot are copied
# into docs/perf/ and the tables into docs/PERFORMANCE.md, between its
# <!-- bench:KEY --> and <!-- /bench --> lines.
set -eu
cd "$(dirname "$0")/.."

docs=""
abis="win32 win64"
while [ $# -gt 0 ]; do
  case "$1" in
    --docs) docs=1; shift ;;
    --abi)
      case "${2:-}" in
        win32|win64) abis="$2" ;;
        *) echo "bench.sh: --abi takes win32 or win64" >&2; exit 2 ;;
      esac
      shift 2 ;;
    *) break ;;
  esac
done
for arg in "$@"; do
  case "$arg" in
    --baseline)
      if [ "$abis" = "win32 win64" ]; then
        echo "bench.sh: a baseline is a driver of one ABI: give --abi win32 or --abi win64" >&2
        exit 2
      fi ;;
  esac
  case "$arg" in
    --only|--baseline|--smoke)
      if [ -n "$docs" ]; then
        echo "bench.sh: --docs takes a full run of both drivers, without $arg" >&2
        exit 2
      fi ;;
  esac
done
if [ -n "$docs" ] && [ "$abis" != "win32 win64" ]; then
  echo "bench.sh: --docs takes a full run of both drivers, without --abi" >&2
  exit 2
fi

scripts/setup-debian.sh bench
jobs="$(nproc)"
[ "$jobs" -le 4 ] || jobs=4
root="${JOYDRV_BUILD_ROOT:-build}"
case "$root" in /*) ;; *) root="$PWD/$root" ;; esac
out="$root/bench"
mkdir -p "$out"

for abi in $abis; do
  case "$abi" in
    win32) toolchain=cmake/mingw-i686.cmake driver=joydrv32 ;;
    win64) toolchain=cmake/mingw-x86_64.cmake driver=joydrv64 ;;
  esac
  cmake --no-warn-unused-cli -S . -B "$root/$abi" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$root/$abi" --target joybench -j "$jobs"
done
cmake -S . -B "$root/host" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/host" --target numtext_bench -j "$jobs"

# Runs joybench of a build under Wine with the given overrides: its table
# goes to a file first and is shown after, so that a failed check still
# stops the script (sh has no pipefail for a tee).
joybench() {
  abi="$1" overrides="$2" results="$3"
  shift 3
  WINEPREFIX="$root/$abi/wineprefix" WINEDEBUG=-all \
    WINEDLLOVERRIDES="${overrides}mscoree,mshtml=;winedbg.exe=d" \
    wine "$root/$abi/bin/bench/joybench.exe" --results "$results" "$@" >"$out/run.txt" ||
    { cat "$out/run.txt"; exit 1; }
  cat "$out/run.txt" >>"$out/joybench-$abi.txt"
  cat "$out/run.txt"
}

for abi in $abis; do
  case "$abi" in win32) driver=joydrv32 ;; win64) driver=joydrv64 ;; esac
  dll="$root/$abi/bin/$driver.dll"
  [ -d "$root/$abi/wineprefix" ] || WINEPREFIX="$root/$abi/wineprefix" WINEDEBUG=-all wineboot --init
  : >"$out/joybench-$abi.txt"
  echo "== joybench, $driver.dll beside the instant double (winmm.dll of bin/bench/)"
  joybench "$abi" "winmm=n;" "$out/standin-$abi.tsv" --dll "$dll" "$@"
  echo
  echo "== joybench, $driver.dll against Wine's own winmm"
  joybench "$abi" "" "$out/platform-$abi.tsv" --platform --dll "$dll" "$@"
  echo
  cat "$out/standin-$abi.tsv" "$out/platform-$abi.tsv" >"$out/joybench-$abi.tsv"
  rm -f "$out/standin-$abi.tsv" "$out/platform-$abi.tsv" "$out/run.txt"
done

echo "== numtext_bench (native build)"
"$root/host/numtext_bench" >"$out/numtext_bench.txt" || { cat "$out/numtext_bench.txt"; exit 1; }
cat "$out/numtext_bench.txt"

# The tables and the plot, from the results of the ABIs that ran (a
# missing one shows as a dash).
results=""
for abi in win32 win64; do
  if [ -f "$out/joybench-$abi.tsv" ]; then results="$results $out/joybench-$abi.tsv"; fi
done
# shellcheck disable=SC2086
awk -f scripts/bench-tables.awk $results >"$out/tables.md"
# shellcheck disable=SC2086
awk -v mode=plot -f scripts/bench-tables.awk $results >"$out/by-exponent.dat"
gnuplot -e "data='$out/by-exponent.dat'; out='$out/by-exponent.svg'" scripts/bench-plot.gp
echo
echo "bench.sh: results, tables and plot in $out"

if [ -n "$docs" ]; then
  mkdir -p docs/perf
  cp "$out/joybench-win32.tsv" "$out/joybench-win64.tsv" "$out/by-exponent.svg" docs/perf/
  awk -v mode=splice -v tables="$out/tables.md" -f scripts/bench-tables.awk docs/PERFORMANCE.md \
    >"$out/PERFORMANCE.md"
  cp "$out/PERFORMANCE.md" docs/PERFORMANCE.md
  echo "bench.sh: docs/perf/ and the tables of docs/PERFORMANCE.md updated"
fi
