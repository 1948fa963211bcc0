#!/bin/sh
# Builds the driver and runs its main job: joymon, which loads joydrv32.dll
# by name and prints every channel, the remembered outputs and the driver's
# title and detail. On Linux it runs under 32-bit Wine.
set -eu
cd "$(dirname "$0")/.."
scripts/setup-debian.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target joydrv32 joymon -j "$(nproc)"
export WINEPREFIX="$PWD/build/win32/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
exec wine build/win32/bin/joymon.exe "$@"
