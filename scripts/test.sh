#!/bin/sh
# Builds everything and runs every test: the native unit tests, the fuzz
# targets (about a minute each), then the Windows tests of the 32-bit DLL
# and of the 64-bit DLL under Wine. Ends with CTest's summaries.
set -eu
cd "$(dirname "$0")/.."
scripts/setup-debian.sh
jobs="$(nproc)"
cmake --preset host
cmake --build --preset host -j "$jobs"
cmake --preset win32
cmake --build --preset win32 -j "$jobs"
cmake --preset win64
cmake --build --preset win64 -j "$jobs"
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
ctest --preset host -j "$jobs"
ctest --preset fuzz -j "$jobs"
ctest --preset win32 -j "$jobs"
ctest --preset win64 -j "$jobs"
