#!/bin/sh
# Builds the drivers and runs their main job: joymon, the console monitor,
# under Wine on Linux; the 32-bit one, or with --64 the 64-bit one. With a
# joystick it monitors the driver (joydrv32.dll, joydrv64.dll); without
# one it monitors the simulated joystick (joysim32.dll, joysim64.dll), so
# the readings move at once, and says so. On a terminal the table is live
# (keys 0-3 switch the relays, + and - step the analog output, q or Esc
# quits); otherwise one snapshot is printed. The other arguments go to
# joymon (--once, --count N, --list, a driver). A driver named without a
# folder is the one of that name among the built drivers (else the one in
# the current folder); a path is taken from the current folder.
#
# It installs and builds only what that takes, into a build folder of its
# own (build/run-win32, build/run-win64), so that the test builds keep
# their settings; each step prints one line, its output goes to a log.
set -eu
here=$(pwd)
cd "$(dirname "$0")/.."
root=$(pwd)

bits=32 preset=win32
if [ "${1:-}" = --64 ]; then
  bits=64 preset=win64
  shift
fi
build="build/run-$preset"
bin="${RUN_BIN:-$root/$build/bin}"  # RUN_BIN: the tests' stand-in folder
driver=joydrv$bits.dll simulated=joysim$bits.dll monitor="$bin/joymon.exe"

# Runs a step quietly: one line saying what it does, its output in a log,
# and on failure the end of that log.
step() {  # what log command...
  what=$1 log=$2
  shift 2
  echo "run: $what (log: $log)"
  if ! "$@" >"$log" 2>&1; then
    echo "run: failed: $what; the end of $log:" >&2
    tail -n 20 "$log" >&2
    exit 1
  fi
}

# RUN_DRY: print what would run, without installing, building or probing
# (RUN_PROBE gives the probe's answer: 0 a joystick answers, 1 none).
if [ -z "${RUN_DRY:-}" ]; then
  mkdir -p "$build"
  step "installing what the $bits-bit monitor needs, if anything" "$build/setup.log" \
    scripts/setup-debian.sh "run$bits"
  step "configuring the $bits-bit build" "$build/configure.log" \
    cmake --preset "$preset" -B "$build" -DJOYDRV_TESTS=OFF
  step "building ${driver%.dll}, ${simulated%.dll} and joymon" "$build/build.log" \
    cmake --build "$build" --target "${driver%.dll}" "${simulated%.dll}" joymon -j "$(nproc)"
fi
export WINEPREFIX="$root/$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ -z "${RUN_DRY:-}" ] && [ ! -d "$WINEPREFIX" ]; then
  step "making the Wine prefix" "$build/prefix.log" wineboot --init
fi

# A driver among the arguments wins, and so does a mode. A bare name is
# looked for among the built drivers, then in the current folder; a path
# is made absolute from the current folder, since wine runs from the root.
mode=--once named=""
n=$#
while [ "$n" -gt 0 ]; do
  arg=$1
  shift
  n=$((n - 1))
  case $arg in
    --once | --count | --list | --probe-joystick | --help) mode= ;;
    */* | *\\*) case $arg in /*) ;; *) arg="$here/$arg" ;; esac; named=$arg ;;
    *.dll | *.DLL)
      if [ -f "$bin/$arg" ]; then
        arg="$bin/$arg"
      elif [ -f "$here/$arg" ]; then
        arg="$here/$arg"
      else
        echo "run: no $arg among the built drivers ($bin) nor in the current folder ($here)" >&2
        exit 2
      fi
      named=$arg ;;
  esac
  set -- "$@" "$arg"
done

if [ -n "$named" ]; then
  echo "run: showing $named"
elif [ -z "$mode" ] && [ -n "${1:-}" ] && [ "$1" != --once ] && [ "$1" != --count ]; then
  :  # --list, --probe-joystick, --help: no driver to announce
else
  # The driver reads 0 on every channel when no joystick answers, so ask winmm.
  if [ -n "${RUN_DRY:-}" ]; then probe=${RUN_PROBE:-1}; else
    probe=0
    wine "$monitor" --probe-joystick >"$build/probe.log" 2>&1 </dev/null || probe=1
  fi
  if [ "$probe" = 0 ]; then
    echo "run: joystick 0 answers: showing $driver"
    set -- "$bin/$driver" "$@"
  else
    echo "run: no joystick answers winmm: showing the simulated joystick of $simulated"
    set -- "$bin/$simulated" "$@"
  fi
fi
if [ -t 0 ] && [ -t 1 ]; then mode=; fi
if [ -n "${RUN_DRY:-}" ]; then
  echo "run: would run: wine $monitor${mode:+ $mode} $*"
  exit 0
fi
exec wine "$monitor" ${mode:+"$mode"} "$@"
