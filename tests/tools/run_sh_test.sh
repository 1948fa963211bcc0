#!/bin/sh
# scripts/run.sh without installing or building (RUN_DRY): which driver it
# hands joymon for each way of naming one, what it announces, and that a
# name it cannot find is refused in words before anything runs.
#
# usage: run_sh_test.sh SOURCE_TREE WORK
set -u
tree=$1 work=$2
rm -rf "$work" && mkdir -p "$work/bin" "$work/here/sub" || exit 1
for f in joydrv32.dll joysim32.dll joydrv64.dll joysim64.dll joymon.exe; do : > "$work/bin/$f"; done
: > "$work/here/mine.dll"
: > "$work/here/joysim32.dll"
: > "$work/here/sub/other.dll"
failures=0

# label | RUN_PROBE | arguments | exit code | regex the output must match
while IFS='|' read -r label probe args want_rc want; do
  [ -n "$label" ] || continue
  out=$(cd "$work/here" && RUN_DRY=1 RUN_BIN="$work/bin" RUN_PROBE="$probe" \
    sh "$tree/scripts/run.sh" $args 2>&1 </dev/null)
  rc=$?
  if [ "$rc" != "$want_rc" ] || ! printf '%s\n' "$out" | grep -Eq -- "$want"; then
    echo "FAIL [$label]: exit $rc (expected $want_rc), output not matching '$want':"
    printf '%s\n' "$out"
    failures=$((failures + 1))
  else
    echo "ok [$label]"
  fi
done <<CASES
no joystick: the simulated one, said so|1||0|^run: no joystick answers winmm: showing the simulated joystick of joysim32\\.dll
no joystick: and joymon gets it|1||0|would run: wine $work/bin/joymon.exe --once $work/bin/joysim32\\.dll\$
a joystick: the driver|0||0|^run: joystick 0 answers: showing joydrv32\\.dll
a bare name is a built driver first|1|joysim32.dll|0|^run: showing $work/bin/joysim32\\.dll\$
a bare name not built is taken from here|1|mine.dll|0|would run: .*--once $work/here/mine\\.dll\$
a relative path is taken from here|1|sub/other.dll|0|would run: .*--once $work/here/sub/other\\.dll\$
an absolute path stays|1|$work/here/mine.dll --count 3|0|would run: wine $work/bin/joymon\\.exe $work/here/mine\\.dll --count 3\$
a name found nowhere is refused|1|nosuch.dll|2|^run: no nosuch\\.dll among the built drivers \\($work/bin\\) nor in the current folder
--list names no driver|1|--list|0|would run: wine $work/bin/joymon\\.exe --list\$
--count keeps the announcement|1|--count 5|0|run: no joystick answers.*\$
the 64-bit monitor|1|--64|0|showing the simulated joystick of joysim64\\.dll
CASES
[ "$failures" = 0 ] || exit 1
echo "run_sh_test passed"
