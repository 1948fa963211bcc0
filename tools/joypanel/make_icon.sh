#!/bin/sh
# Draws the panel's icon, joypanel.ico beside this script, at 16, 32 and 48
# pixels: a white square on blue with a red crosshair, as the panel's X/Y
# square shows the stick. Needs Debian's imagemagick.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
convert="$(command -v convert-im6.q16 || command -v convert)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for size in 16 32 48; do
  s=$size
  e=$((s - 1))
  b=$((s / 8))                   # blue margin
  c=$((s * 5 / 8))               # crosshair position
  r=$((s / 10 + 1))              # dot radius
  "$convert" -size "${s}x${s}" xc:none \
    -fill '#2060D0' -draw "roundrectangle 0,0 $e,$e $((s / 6)),$((s / 6))" \
    -fill white -draw "rectangle $b,$b $((e - b)),$((e - b))" \
    -fill '#D01010' -draw "rectangle $c,$b $((c + s / 16)),$((e - b))" \
    -draw "rectangle $b,$((s - c)) $((e - b)),$((s - c + s / 16))" \
    -draw "circle $c,$((s - c)) $((c + r)),$((s - c))" \
    "$work/icon$s.png"
done
"$convert" "$work/icon16.png" "$work/icon32.png" "$work/icon48.png" "$here/joypanel.ico"
