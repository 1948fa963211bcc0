#!/bin/sh
# Installs what the build and the tests need on Debian, once: the mingw-w64
# cross compilers for 32- and 64-bit Windows, Wine for both (a prefix made
# with both runs 32- and 64-bit programs), CMake, GoogleTest (native package
# and the source package the cross builds compile), Clang and Google
# Benchmark.
# Safe to run again; it only asks apt for packages that are missing.
set -eu

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES="cmake make g++ clang libclang-rt-14-dev g++-mingw-w64-i686 binutils-mingw-w64-i686 \
g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine wine32:i386 wine64 googletest libgtest-dev libbenchmark-dev zip unzip"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -n "$missing" ]; then
  echo "setup: installing$missing"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  $SUDO apt-get update
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y $missing
fi
