#!/bin/sh
# The monitor shows what the answering joysticks give: joymon on the driver
# and on a "-1" copy of it, each joystick in a state of its own, must show
# that state's numbers (channel / 256, whole and exact) in its refreshes,
# and its snapshot must not say that the joystick does not answer. Only the
# numbers are matched, not the layout around them.
# usage: joymon_reads.sh JOYMON DRIVER WORK   (within the real-joystick session)
set -u
joymon="$1"; driver="$2"; work="$3"
rm -rf "$work"; mkdir -p "$work"
name="$(basename "$driver" .dll)"
cp "$driver" "$work/$name.dll" && cp "$driver" "$work/$name-1.dll" || exit 1

# Joystick 0: X one step past centre, Y and Z at the ends, R U V off centre,
# hat right, buttons 0 and 2; joystick 1: centred, hat left, button 9.
printf '1 -32768 32767 100 0 -100 200 0 2 5\n0 0 0 0 0 0 0 0 8 512\n' >"$work/state.new"
mv "$work/state.new" "$JOYDRV_VJOY_STATE"
zero='0\.00000000'
want0="128\.00390625.*[^.0-9]$zero.*255\.99609375.*127\.60937500.*128\.78125000.*128\.39062500.*35\.15625000"
buttons0='bouton 0[^0-9]+1[^0-9].*bouton 1[^0-9]+0[^0-9].*bouton 2[^0-9]+1[^0-9]'
want1="128\.00000000.*128\.00000000.*128\.00000000.*128\.00000000.*128\.00000000.*128\.00000000.*105\.46875000"
buttons1='bouton 8[^0-9]+0[^0-9].*bouton 9[^0-9]+1([^0-9]|$)'

failed=0
# Checks that some refresh of joymon on FILE (60, about three seconds)
# shows the analog numbers WANT and the buttons BUTTONS.
check() {
  file="$1"; want="$2"; buttons="$3"; label="$4"
  out="$work/$label.txt"
  timeout 60 wine "$joymon" --count 60 "$file" >"$out" 2>&1 </dev/null
  if grep -Eq "$want" "$out" && grep -E "$want" "$out" | grep -Eq "$buttons"; then
    echo "joymon on $label shows its joystick's state"
  else
    echo "joymon on $label never showed its joystick's state; its last refresh:" >&2
    tail -n 1 "$out" >&2
    failed=1
  fi
  timeout 60 wine "$joymon" --once "$file" >"$work/$label-once.txt" 2>&1 </dev/null
  if grep -q "does not answer" "$work/$label-once.txt"; then
    echo "joymon --once on $label says its joystick does not answer:" >&2
    cat "$work/$label-once.txt" >&2
    failed=1
  fi
}
check "$work/$name.dll" "$want0" "$buttons0" "$name"
check "$work/$name-1.dll" "$want1" "$buttons1" "$name-1"
exit $failed
