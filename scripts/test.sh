#!/bin/sh
# Builds everything and runs every test: the native unit tests, the fuzz
# targets (about a minute each), then the Windows tests of the 32-bit DLL
# and of the 64-bit DLL under Wine. Every preset is built and tested even
# when another one fails, so that the log shows every failure; the last
# line sums up all of them, and the exit code is 1 if anything failed.
set -eu
cd "$(dirname "$0")/.."
scripts/setup-debian.sh
jobs="$(nproc)"
presets="host fuzz win32 win64"
logs="build/test-logs"
mkdir -p "$logs"

# Builds every preset first: the 64-bit tests compare with the 32-bit build.
unbuilt=""
for preset in $presets; do
  if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j "$jobs"; }; then
    unbuilt="$unbuilt $preset"
  fi
done

# Runs each built preset's tests, keeping CTest's output to count them.
total=0
passed=""
failing=""
for preset in $presets; do
  case " $unbuilt " in *" $preset "*) continue ;; esac
  log="$logs/$preset.txt"
  # sh has no pipefail: the status travels through a file past tee.
  rm -f "$log.rc"
  { rc=0; ctest --preset "$preset" -j "$jobs" || rc=$?; echo "$rc" >"$log.rc"; } 2>&1 |
    tee "$log"
  summary="$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)"
  out_of="$(echo "$summary" | sed -n 's/.* out of \([0-9][0-9]*\).*/\1/p')"
  bad="$(echo "$summary" | sed -n 's/.*passed, \([0-9][0-9]*\) tests\{0,1\} failed.*/\1/p')"
  total=$((total + ${out_of:-0}))
  if [ "$(cat "$log.rc" 2>/dev/null)" = 0 ] && [ -n "$out_of" ]; then
    passed="$passed, $preset"
  else
    failing="$failing, $preset (${bad:-?} of ${out_of:-?} tests failed)"
  fi
done

for preset in $unbuilt; do failing="$failing, $preset (build failed)"; done
if [ -z "$failing" ]; then
  echo "test.sh: all $total tests passed in ${passed#, }"
  exit 0
fi
echo "test.sh: FAILED: ${failing#, }${passed:+; passed: ${passed#, }}"
exit 1
