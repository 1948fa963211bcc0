#!/bin/sh
# Builds what Free Pascal needs to make Windows programs, from Debian's
# compiler (fp-compiler) and its sources (fpc-source):
#   fpc-windows.sh i386-win32 DIR    the cross compiler DIR/ppcross386 and
#                                    the Windows units in DIR/i386-win32
#   fpc-windows.sh x86_64-win64 DIR  the Windows units in DIR/x86_64-win64
#                                    (the x86-64 compiler targets Win64 itself)
# Only the units a console program takes: system, objpas, the startup unit
# and the resource unit. Free Pascal assembles and links Windows programs
# itself, so no binutils are needed. A step whose result is in place is
# skipped: a second run does nothing.
set -eu

usage() {
  echo "usage: fpc-windows.sh i386-win32|x86_64-win64 DIR" >&2
  exit 2
}
[ $# -eq 2 ] || usage
target="$1"
case "$target" in
  i386-win32) cpu=i386 os=win32 startup=sysinitpas ;;
  x86_64-win64) cpu=x86_64 os=win64 startup=sysinit ;;
  *) usage ;;
esac
mkdir -p "$2"
dir="$(cd "$2" && pwd)"

fail() {
  echo "fpc-windows: $*" >&2
  exit 1
}

host_compiler="$(command -v ppcx64 || true)"
[ -n "$host_compiler" ] ||
  fail "Free Pascal's x86-64 compiler ppcx64 not found: install Debian's fp-compiler package (scripts/setup-debian.sh does)"
version="$("$host_compiler" -iV)"
# The compiler's own folder holds its message files.
libdir="$(dirname "$(readlink -f "$host_compiler")")"
source="/usr/share/fpcsrc/$version"
[ -f "$source/rtl/$os/system.pp" ] ||
  fail "Free Pascal $version sources not found in $source: install Debian's fpc-source package (scripts/setup-debian.sh does)"

# Runs a compiler command, its output kept in LOG and shown only on failure.
log="$dir/build.log"
run() {
  if ! "$@" >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    fail "failed: $*"
  fi
}

# Step 1: on i386, the cross compiler, built from the compiler sources by
# the x86-64 compiler with its default configuration. Its message texts are
# generated from the installed message file, which the sources leave out.
compiler="$host_compiler"
if [ "$cpu" = i386 ]; then
  compiler="$dir/ppcross386"
  if [ ! -x "$compiler" ]; then
    echo "fpc-windows: building the i386 cross compiler ppcross386 (Free Pascal $version)"
    work="$dir/compiler-build"
    mkdir -p "$work/msg" "$work/units"
    run "$host_compiler" -FE"$work/msg" -FU"$work/msg" "$source/compiler/utils/msg2inc.pp"
    (cd "$work/msg" && run ./msg2inc "$libdir/msg/errore.msg" msg msg)
    run "$host_compiler" -di386 -dGDB -dBROWSERLOG -O2 \
      -Fu"$source/compiler/i386" -Fu"$source/compiler/x86" -Fu"$source/compiler/systems" \
      -Fu"$source/compiler" -Fi"$source/compiler/i386" -Fi"$source/compiler" \
      -Fi"$work/msg" -FU"$work/units" -o"$work/ppcross386" "$source/compiler/pp.pas"
    # Moved in place last, so that an interrupted build is done again.
    mv "$work/ppcross386" "$compiler"
    rm -rf "$work"
  fi
fi

# Step 2: the units, compiled in dependency order into DIR/TARGET without
# the system's configuration (it names the Linux units).
units="$dir/$target"
if [ ! -f "$units/fpintres.ppu" ]; then
  echo "fpc-windows: building the $target units"
  rm -rf "$units" "$units.part"
  mkdir -p "$units.part"
  rtl="$source/rtl"
  set -- "$compiler" -n -T"$os" -P"$cpu" -O2 -FU"$units.part" -Fu"$units.part" \
    -Fi"$rtl/inc" -Fi"$rtl/$cpu" -Fi"$rtl/win" -Fi"$rtl/$os" \
    -Fu"$rtl/inc" -Fu"$rtl/$cpu" -Fu"$rtl/win" -Fu"$rtl/objpas"
  run "$@" -Us -Sg "$rtl/$os/system.pp"
  run "$@" -Fi"$rtl/objpas" "$rtl/objpas/objpas.pp"
  run "$@" "$rtl/$os/$startup.pp"
  run "$@" "$rtl/inc/fpintres.pp"
  mv "$units.part" "$units"
fi
rm -f "$log"
