#!/bin/sh
# Installs what the build needs on Debian, once. With "run" it installs only
# what building the drivers and running the monitor take: CMake, the mingw-w64
# cross compilers and Wine (a prefix made with both the 32- and the 64-bit
# Wine runs programs of either size); "run32" and "run64" only what one
# size's monitor takes (scripts/run.sh). Without an argument, or with "test",
# it adds what the tests take: GoogleTest (native package and the source the
# cross builds compile), Clang with its sanitizer and fuzzer runtime, Google
# Benchmark, SDL2's headers and library (libsdl2-dev: the stand-in SDL of
# the tests against a joystick that answers forwards to it), Free Pascal's
# compiler and sources (the Pascal example; the build makes its Windows
# units, scripts/fpc-windows.sh), LLVM's llvm-dlltool and lld-link (the
# MSVC import libraries and the MSVC-mode hosts), Graphviz (the design
# page's picture, compared with what dot draws), pkgconf (the pkg-config
# host), Python 3 (the Python module's loading test), tmux for the
# monitor's terminal test, and for the window tests of the panel Xvfb,
# xdotool, xwd (x11-apps), ImageMagick and Python's Xlib (python3-xlib,
# which drops files on the window as a file manager does). With "bench"
# it adds to those what scripts/bench.sh takes beyond the tests: gnuplot,
# for the plot of the performance notes.
# Safe to run again; it only asks apt for packages that are missing.
set -eu

profile="${1:-test}"
case "$profile" in
  run|run32|run64|test|bench) ;;
  *) echo "usage: setup-debian.sh [run|run32|run64|test|bench]" >&2; exit 2 ;;
esac

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# One package a line, so that additions do not touch their neighbours.
RUN_PACKAGES="
binutils-mingw-w64-i686
binutils-mingw-w64-x86-64
cmake
g++-mingw-w64-i686
g++-mingw-w64-x86-64
make
wine
wine32:i386
wine64
"

TEST_PACKAGES="
clang
fp-compiler
fpc-source
g++
googletest
fonts-wine
graphviz
imagemagick
libbenchmark-dev
libgtest-dev
libsdl2-dev
lld
llvm
pkgconf
python3
python3-xlib
tmux
unzip
x11-apps
xdotool
xvfb
zip
"

BENCH_PACKAGES="
gnuplot-nox
"

# What scripts/run.sh needs for one monitor: that size's compiler and Wine.
RUN32_PACKAGES="
binutils-mingw-w64-i686
cmake
g++-mingw-w64-i686
make
wine
wine32:i386
"

RUN64_PACKAGES="
binutils-mingw-w64-x86-64
cmake
g++-mingw-w64-x86-64
make
wine
wine64
"

case "$profile" in
  run32) packages="$RUN32_PACKAGES" ;;
  run64) packages="$RUN64_PACKAGES" ;;
  run) packages="$RUN_PACKAGES" ;;
  *) packages="$RUN_PACKAGES $TEST_PACKAGES" ;;
esac
if [ "$profile" = bench ]; then packages="$packages $BENCH_PACKAGES"; fi

missing=""
add_missing() {
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing="$missing $p"
    fi
  done
}
add_missing $packages

install_missing() {
  if [ -n "$missing" ]; then
    echo "setup: installing$missing"
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
      $SUDO dpkg --add-architecture i386
    fi
    $SUDO apt-get update
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y $missing
    missing=""
  fi
}
install_missing

# The fuzzer and sanitizer runtime is packaged per Clang release
# (libclang-rt-N-dev); N is the release the installed clang package depends
# on, so this works on any Debian release that ships one.
if [ "$profile" = test ] || [ "$profile" = bench ]; then
  clang_release="$(dpkg-query -W -f='${Depends}' clang | grep -o 'clang-[0-9][0-9]*' | head -n 1)"
  if [ -z "$clang_release" ]; then
    echo "setup: cannot tell which Clang release the clang package installs" >&2
    exit 1
  fi
  add_missing "libclang-rt-${clang_release#clang-}-dev"
  install_missing
fi
