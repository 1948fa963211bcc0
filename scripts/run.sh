#!/bin/sh
# Builds the drivers and runs their main job: joymon, the console monitor,
# under 32-bit Wine on Linux. With a joystick it monitors joydrv32.dll;
# without one it monitors the simulated joystick of joysim32.dll, so the
# readings move at once. On a terminal the table is live (keys 0-3 switch
# the relays, + and - step the analog output, q or Esc quits); otherwise one
# snapshot is printed. Arguments go to joymon (--once, --count N, a driver).
# It installs and builds only what that takes: no GoogleTest, no tests
# (scripts/test.sh configures the same build with them again).
set -eu
cd "$(dirname "$0")/.."
scripts/setup-debian.sh run
cmake --preset win32 -DJOYDRV_TESTS=OFF >/dev/null
cmake --build --preset win32 --target joydrv32 joysim32 joymon -j "$(nproc)"
export WINEPREFIX="$PWD/build/win32/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
monitor=build/win32/bin/joymon.exe

# The driver reads 0 on every channel when no joystick answers, so ask winmm.
driver=joydrv32.dll
if ! wine "$monitor" --probe-joystick >/dev/null 2>&1; then
  driver=joysim32.dll
  echo "run: no joystick found, showing the simulated joystick of $driver"
fi

# joymon loads the driver named by path; a driver among the arguments (a
# path, or a file name in the current folder) wins, and so does a mode.
mode=--once
for arg in "$@"; do
  case $arg in
    *.dll | *.DLL) driver= ;;
    --once | --count) mode= ;;
  esac
done
[ -z "$driver" ] || set -- "build/win32/bin/$driver" "$@"
if [ -t 0 ] && [ -t 1 ]; then
  exec wine "$monitor" "$@"
fi
exec wine "$monitor" $mode "$@"
