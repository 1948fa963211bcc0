#!/bin/sh
# Runs joypanel in a display of its own (Xvfb) under Wine and checks what it
# shows on screen, what it says in words and what its controls do.
#
#   panel_test.sh readings     known readings from the joystick stand-in:
#                              the crosshair, the bars, the compass and the
#                              lamps where they put them, their values in
#                              the window's texts; a relay switched by a
#                              click and by Tab and Space, the analog output
#                              stepped by its spin, texts the driver reads
#                              as 0 refused as no number; a DLL that is not a
#                              driver refused while the driver stays; the
#                              window closed and the process gone within a
#                              second. The driver is opened from a neutral
#                              folder, C:\joydrv. With SHOT set, the
#                              window's picture is saved there as PNG.
#   panel_test.sh no_joystick  the driver's joystick 0 does not answer but
#                              1 and 4 do: "no reading" and no crosshair;
#                              the Joystick menu makes and opens the -1 copy,
#                              which reads joystick 1; the Driver menu's
#                              simulated driver.
#   panel_test.sh real         a joystick that answers through Wine's own
#                              winmm: the session starts with the stand-in
#                              SDL of tests/real_joystick first on
#                              LD_LIBRARY_PATH (STANDIN_DIR), whose virtual
#                              joystick 0 is set through its state file; the
#                              panel shows that state's readings. With SHOT
#                              set, the window's picture is saved there.
#   panel_test.sh dropped      files dropped on the window from X, as a
#                              file manager drops them: a DLL that is not
#                              a driver refused while the driver stays,
#                              then the simulated driver opened.
#
# With PANEL_DPI set, the prefix's screen is set to that DPI for the run,
# and the panel must draw at it.
#
# Environment: PANEL (joypanel.exe), FAKE_WINMM (the stand-in winmm.dll),
# DRIVER (the driver, a Unix path), SIMULATED (the simulated driver's file
# name), WORK (a folder of its own), CONVERT (ImageMagick's convert),
# EXPORT_COUNT (the number of exports the interface has),
# for the dropped mode PYTHON3 and XDND_DROP (tests/panel/xdnd_drop.py,
# which drops a file on an X window), and
# Wine's (WINEPREFIX, a prefix no other program uses meanwhile, in which
# the panel's windows are unmanaged; WINEDLLOVERRIDES with winmm=n).
set -eu

mode="$1"
: "${PANEL:?}" "${FAKE_WINMM:?}" "${DRIVER:?}" "${SIMULATED:?}" "${WORK:?}" "${CONVERT:?}" "${EXPORT_COUNT:?}"
WINE="${WINE:-wine}"
TIMEOUT="${PANEL_TIMEOUT:-60}"  # seconds for anything to appear, generous for slow machines

fail() {
  echo "panel_test $mode: FAIL: $*" >&2
  if [ -f "$WORK/dump.txt" ]; then
    echo "--- what the panel showed last:" >&2
    cat "$WORK/dump.txt" >&2
  fi
  exit 1
}

rm -rf "$WORK"
mkdir -p "$WORK"
# The panel beside the stand-in winmm.dll, which Windows takes from the
# program's folder; the driver stays where the build put it.
cp "$PANEL" "$WORK/joypanel.exe"
if [ "$mode" = real ]; then
  # Wine's own winmm, over the stand-in SDL's virtual joysticks, which the
  # bus driver of this session's services loads: the environment must be
  # in place before the session starts. Buttons pressed before the bus
  # driver starts the device are lost, so the first state has none.
  : "${STANDIN_DIR:?}"
  WINEDLLOVERRIDES="$(printf '%s' "${WINEDLLOVERRIDES:-}" | sed 's/winmm=n;*//')"
  LD_LIBRARY_PATH="$STANDIN_DIR${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy JOYDRV_VJOY_STATE="$WORK/joysticks.txt"
  export WINEDLLOVERRIDES LD_LIBRARY_PATH SDL_VIDEODRIVER SDL_AUDIODRIVER JOYDRV_VJOY_STATE
  printf '0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0\n' >"$JOYDRV_VJOY_STATE"
else
  cp "$FAKE_WINMM" "$WORK/winmm.dll"
fi

xvfb_pid=""
panel_pid=""
cleanup() {
  if [ -n "$panel_pid" ]; then kill "$panel_pid" 2>/dev/null || true; fi
  # The other tests of the prefix run at the usual 96 DPI.
  if [ -n "${PANEL_DPI:-}" ]; then set_dpi 96 || true; fi
  "${WINESERVER:-wineserver}" -w 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

# Step 1: a display of our own; Xvfb picks a free number and writes it.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
xvfb_pid=$!
n=0
until [ -s "$WORK/display" ]; do
  n=$((n + 1))
  [ $n -le $((TIMEOUT * 10)) ] || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
  sleep 0.1
done
DISPLAY=":$(cat "$WORK/display")"
export DISPLAY

# The prefix's Wine session starts here, on this display, and ends as soon
# as its last program does, so that the next test starts its own.
"${WINESERVER:-wineserver}" -w
"${WINESERVER:-wineserver}" -p0

# Sets the DPI of the prefix's screen.
set_dpi() {
  "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
    >/dev/null 2>&1 || fail "cannot set the DPI to $1"
}
if [ -n "${PANEL_DPI:-}" ]; then set_dpi "$PANEL_DPI"; fi

# Returns a Unix path as Wine's Windows path of it.
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

# Waits until the panel's dump matches every extended regular expression given.
wait_for() {
  n=0
  while :; do
    ok=1
    for pattern in "$@"; do
      grep -Eq -- "$pattern" "$WORK/dump.txt" 2>/dev/null || { ok=0; missing="$pattern"; break; }
    done
    [ $ok -eq 1 ] && return 0
    n=$((n + 1))
    [ $n -le $((TIMEOUT * 10)) ] || fail "the panel never showed /$missing/"
    kill -0 "$panel_pid" 2>/dev/null || fail "the panel ended while showing /$missing/"
    sleep 0.1
  done
}

# Prints the four numbers of a "place NAME:" line of the dump.
place() { sed -n "s/^place $1: //p" "$WORK/dump.txt"; }

# Prints the centre of a place as "x y".
centre() { place "$1" | awk '{ print int($1 + $3 / 2), int($2 + $4 / 2) }'; }

# Starts the panel on a driver: a Windows path, by default the build's driver.
start_panel() {
  driver_path="${1:-$(windows_path "$DRIVER")}"
  (cd "$WORK" && WINEDEBUG=err+all,fixme-all exec "$WINE" joypanel.exe --dump "$(windows_path "$WORK/dump.txt")" \
    "$driver_path") >"$WORK/panel.log" 2>&1 &
  panel_pid=$!
  wait_for '^driver: '
}

# Closes the window with Alt+F4 and checks that the process ends with 0
# within a second.
close_panel() {
  wid="$(xdotool search --name '^joypanel' | head -n 1)"
  [ -n "$wid" ] || fail "no panel window to close"
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  start=$(date +%s%N)
  xdotool key alt+F4
  n=0
  while kill -0 "$panel_pid" 2>/dev/null; do
    n=$((n + 1))
    [ $n -le $((TIMEOUT * 50)) ] || fail "the panel did not end after Alt+F4"
    sleep 0.02
  done
  took=$((($(date +%s%N) - start) / 1000000))
  rc=0
  wait "$panel_pid" || rc=$?
  panel_pid=""
  [ "$rc" -eq 0 ] || fail "the panel exited with $rc"
  [ "$took" -le 1000 ] || fail "the panel took $took ms to end after Alt+F4"
  echo "panel_test $mode: closed, exit 0 after $took ms"
}

# --- pixel checks on a screenshot -------------------------------------------

shoot() { xwd -root -silent >"$WORK/shot.xwd" || fail "no screenshot"; }

# Prints the offsets within the strip WxH+X+Y of the screenshot whose
# pixels are near the colour "R G B" (each channel within 40), one a line:
# the column for a one-pixel-high strip, the row for a one-pixel-wide one.
hits() {
  "$CONVERT" "$WORK/shot.xwd" -crop "$1" +repage -depth 8 txt:- | awk -v want="$2" '
    function near(a, b) { return (a > b ? a - b : b - a) <= 40 }
    BEGIN { split(want, c, " ") }
    /^[0-9]/ {
      split($1, at, /[,:]/)
      tuple = $2
      gsub(/[()]/, "", tuple)
      split(tuple, p, ",")
      if (near(p[1], c[1]) && near(p[2], c[2]) && near(p[3], c[3])) print (at[2] == 0 ? at[1] : at[2])
    }'
}

# Checks that the hits of a strip form one run around the expected offset
# (within 3 pixels either side): WHAT names the check in the message.
expect_run() {
  what="$1" strip="$2" colour="$3" expected="$4"
  found="$(hits "$strip" "$colour" | tr '\n' ' ')"
  [ -n "$found" ] || fail "$what: no pixel of $colour in $strip (expected near $expected)"
  echo "$found" | awk -v e="$expected" -v what="$what" '{
      for (i = 1; i <= NF; ++i) if ($i < e - 3 || $i > e + 3) { bad = 1 }
    } END { exit bad }' ||
    fail "$what: $colour at $found in $strip, expected only near $expected"
}

# Checks the colour of the pixel at x y against RRGGBB.
expect_pixel() {
  what="$1" x="$2" y="$3" colour="$4"
  [ -n "$(hits "1x1+$x+$y" "$colour")" ] ||
    fail "$what: pixel at $x,$y is $("$CONVERT" "$WORK/shot.xwd" -crop "1x1+$x+$y" -depth 8 txt:- |
      awk '/^0/ { print $3 }'), expected $colour"
}

# Saves the window's part of the last screenshot as PNG.
save_window() {
  set -- $(place window)
  "$CONVERT" "$WORK/shot.xwd" -crop "${3}x${4}+${1}+${2}" +repage -strip "$SHOT" ||
    fail "cannot write $SHOT"
  echo "panel_test $mode: window picture saved as $SHOT"
}

# The gauges' colours (tools/joypanel/view.h).
CROSSHAIR="208 16 16"
BAR="32 96 208"
LAMP_ON="16 192 48"
LAMP_OFF="96 96 96"

case "$mode" in
readings)
  # X at a quarter, Y at three quarters, Z half, R full, U zero, V an
  # eighth; the hat at 90 degrees; buttons 1 and 3 pressed.
  FAKEJOY_READINGS="16384 49152 32768 65535 0 8192 9000 10"
  export FAKEJOY_READINGS
  # A folder that names no one's machine, for the picture.
  mkdir -p "$WINEPREFIX/drive_c/joydrv"
  cp "$DRIVER" "$WINEPREFIX/drive_c/joydrv/"
  start_panel "C:\\joydrv\\$(basename "$DRIVER")"
  wait_for 'joystick X   ea 64   ead 64$' 'joystick Y   ea 192   ead 192$' \
    'joystick Z   ea 128   ead 128$' 'joystick R   ea 255   ead 255\.99609375$' \
    'joystick U   ea 0   ead 0$' 'joystick V   ea 32   ead 32$' \
    'joystick POV   ea 35   ead 35\.15625   \(right 90\.00 deg\)$' \
    '^button: bouton 0: dark$' '^button: bouton 1: lit$' '^button: bouton 3: lit$' \
    '^relay: relais A: off$' '^notice: Joystick 0 answers\.$' '^reads: joystick 0$' \
    "^driver: C:\\\\joydrv\\\\$(basename "$DRIVER")\$" '^title: .+'
  xdotool search --sync --name '^joypanel' >/dev/null
  wait_for "^dpi: ${PANEL_DPI:-96}\$"
  wait_for '^status: refreshed (2[5-9]|3[0-5]) times a second   keys: Tab, Space, .*Alt\+F4$'
  shoot

  # The crosshair: its vertical line at a quarter of the square, its
  # horizontal one at three quarters; strips taken near the square's edges,
  # away from the other line.
  set -- $(place plot)
  px=$1 py=$2 pw=$3 ph=$4
  expect_run "crosshair X" "${pw}x1+${px}+$((py + 3))" "$CROSSHAIR" \
    "$(awk -v w="$pw" 'BEGIN { printf "%d", 64 / (65535 / 256) * (w - 1) + 0.5 }')"
  expect_run "crosshair Y" "1x${ph}+$((px + pw - 4))+${py}" "$CROSSHAIR" \
    "$(awk -v h="$ph" 'BEGIN { printf "%d", 192 / (65535 / 256) * (h - 1) + 0.5 }')"

  # The bars fill from the left as far as their reading: Z half, R full,
  # U not at all.
  for row in "2 128" "3 255.99609375" "4 0"; do
    set -- $row
    channel=$1 ead=$2
    set -- $(place "bar $channel")
    filled="$(hits "${3}x1+${1}+$(($2 + $4 / 2))" "$BAR" | wc -l)"
    expected="$(awk -v w="$3" -v e="$ead" 'BEGIN { printf "%d", e / (65535 / 256) * w + 0.5 }')"
    [ $((filled - expected)) -le 3 ] && [ $((expected - filled)) -le 3 ] ||
      fail "bar $channel: $filled pixels filled, expected $expected"
  done

  # The compass needle points east: red right of the centre, none above it.
  set -- $(place compass)
  cx=$(($1 + $3 / 2)) cy=$(($2 + $4 / 2)) r=$(($3 / 2))
  expect_pixel "hat needle east" $((cx + r / 2)) "$cy" "$CROSSHAIR"
  [ -z "$(hits "1x$((r / 2))+$cx+$((cy - r + 4))" "$CROSSHAIR")" ] ||
    fail "hat needle: red above the centre, though the hat points east"

  # The lamps of buttons 1 and 3 are lit, those of 0 and 2 dark.
  for row in "0 $LAMP_OFF" "1 $LAMP_ON" "2 $LAMP_OFF" "3 $LAMP_ON"; do
    set -- $row
    expect_pixel "lamp $1" $(centre "lamp $1") "$2 $3 $4"
  done
  echo "panel_test $mode: crosshair, bars, compass and lamps where the readings put them"

  # A click on relay A switches it; Tab moves to relay B and Space switches
  # that; a click on the spin's upper half steps the analog output by 1
  # (stdsad; the box shows stdrsad, crsa's memory stays 0).
  set -- $(centre "relay 0")
  xdotool mousemove "$1" "$2" click 1
  wait_for '^relay: relais A: on \(pressed\)$' '^relay: relais B: off$'
  xdotool key Tab space
  wait_for '^relay: relais B: on \(pressed\)$' '^relay: relais A: on \(pressed\)$' '^focused relay: 1$'
  # The focus ring shows above the "on" relay B, in the gap outside it,
  # and above no other.
  sleep 0.2
  shoot
  dpi="$(sed -n 's/^dpi: //p' "$WORK/dump.txt")"
  out=$(( (3 * dpi + 48) / 96 ))
  for ch in 0 1 2 3; do
    set -- $(place "relay $ch")
    ring="$(hits "1x1+$(($1 + $3 / 2))+$(($2 - out))" "16 16 16")"
    if [ "$ch" = 1 ]; then
      [ -n "$ring" ] || fail "no focus ring above relay B, which has the focus"
    else
      [ -z "$ring" ] || fail "a focus ring above relay $ch, which has not the focus"
    fi
  done
  set -- $(place spin)
  xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 4)) click 1
  wait_for '^output: SA fictive \(sad\): 1; rsad 1   rsa 0$'
  # The click left the focus in the output's box: Up steps it, and a
  # number typed there is written by Enter.
  xdotool key Up
  wait_for '^output: SA fictive \(sad\): 2; rsad 2   rsa 0$'
  xdotool key Home shift+End
  xdotool type --delay 20 -- '-0.5'
  xdotool key Return
  wait_for '^output: SA fictive \(sad\): -0\.5; rsad -0\.5   rsa 0$'
  echo "panel_test $mode: relays switched by click and by Tab, Space; output stepped"
  if [ -n "${SHOT:-}" ]; then
    sleep 0.2  # the next refresh paints the read-back
    shoot
    save_window
  fi

  # Texts the driver would read as 0 are no numbers: the panel says so,
  # writes nothing and leaves the text to be corrected; [ and ] step sa.
  for row in '3,5|the driver reads it as 0; write its decimal point as a point: 3\.5' \
      'abc|the driver reads a text without digits as 0' \
      '3.5 |the driver reads it as 0, since blanks may only come before the number'; do
    typed="${row%%|*}" why="${row#*|}"
    xdotool key Home shift+End
    xdotool type --delay 20 -- "$typed"
    xdotool key Return
    wait_for "^message: \"$(printf '%s' "$typed" | sed 's/\./\\./g')\" is not a number: $why\$" \
      '^output: SA fictive \(sad\): [^;]*; rsad -0\.5   rsa 0$'
  done
  xdotool key Home shift+End
  xdotool type --delay 20 -- '0'
  xdotool key Return bracketright bracketright bracketleft bracketright
  wait_for '^message: $' '^output: SA fictive \(sad\): 0; rsad 0   rsa 2$'
  echo "panel_test $mode: texts the driver reads as 0 refused in words; sa stepped"

  # A DLL that is not a driver, chosen in the Open dialog, is refused in
  # words; the driver in use stays and keeps answering.
  xdotool key ctrl+o
  dialog="$(xdotool search --sync --limit 1 --name '^Open a driver$')" ||
    fail "no Open dialog after Ctrl+O"
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  sleep 0.5  # the dialog sets its focus on the file name box once shown
  xdotool type --delay 20 "$(windows_path "$WORK/winmm.dll")"
  xdotool key Return
  wait_for "^message: .*winmm\\.dll: not a driver of this interface: ${EXPORT_COUNT} of the ${EXPORT_COUNT} exports missing \\(first: stdtitre\\)\$"
  wait_for "^driver: .*$(basename "$DRIVER")\$" 'joystick X   ea 64   ead 64$' \
    '^relay: relais A: on \(pressed\)$'
  n=0
  while xdotool search --name '^Open a driver$' >/dev/null 2>&1; do
    n=$((n + 1))
    [ $n -le $((TIMEOUT * 10)) ] || fail "the Open dialog stayed open"
    sleep 0.1
  done
  echo "panel_test $mode: a DLL that is not a driver refused, the driver kept"
  close_panel
  ;;
real)
  mkdir -p "$WINEPREFIX/drive_c/joydrv"
  cp "$DRIVER" "$WINEPREFIX/drive_c/joydrv/"
  start_panel "C:\\joydrv\\$(basename "$DRIVER")"
  # The bus driver has the device once the panel sees joystick 0 answer.
  wait_for '^notice: Joystick 0 answers\.$' '^reads: joystick 0$'
  # In SDL's terms (a value v reaches winmm as v + 32768; winmm's X Y Z R U
  # V are SDL axes 0 1 2 5 6 3): X at a quarter, Y at three quarters, Z
  # half, R full, U zero, V an eighth; the hat right; buttons 1 and 3.
  printf '%s\n' '-16384 16384 0 -24576 0 32767 -32768 0 2 10' '0 0 0 0 0 0 0 0 0 0' \
    >"$JOYDRV_VJOY_STATE.new"
  mv "$JOYDRV_VJOY_STATE.new" "$JOYDRV_VJOY_STATE"
  wait_for 'joystick X   ea 64   ead 64$' 'joystick Y   ea 192   ead 192$' \
    'joystick Z   ea 128   ead 128$' 'joystick R   ea 255   ead 255\.99609375$' \
    'joystick U   ea 0   ead 0$' 'joystick V   ea 32   ead 32$' \
    'joystick POV   ea 35   ead 35\.15625   \(right 90\.00 deg\)$' \
    '^button: bouton 0: dark$' '^button: bouton 1: lit$' '^button: bouton 3: lit$' \
    '^button: bouton 2: dark$' "^driver: C:\\\\joydrv\\\\$(basename "$DRIVER")\$"
  xdotool search --sync --name '^joypanel' >/dev/null
  wait_for '^status: refreshed (2[5-9]|3[0-5]) times a second   keys: .*Alt\+F4$'
  echo "panel_test $mode: the joystick that answers through Wine's winmm shown"
  if [ -n "${SHOT:-}" ]; then
    shoot
    save_window
  fi
  close_panel
  ;;
no_joystick)
  # Joysticks 1 and 4 answer, 0 does not; the drivers in a folder of their own.
  FAKEJOY_IDS="1 4" FAKEJOY_READINGS="16384 49152 32768 65535 0 8192 9000 10"
  export FAKEJOY_IDS FAKEJOY_READINGS
  name="$(basename "$DRIVER" .dll)"
  mkdir -p "$WORK/drivers"
  cp "$DRIVER" "$(dirname "$DRIVER")/$SIMULATED" "$WORK/drivers/"
  start_panel "$(windows_path "$WORK/drivers/$name.dll")"
  wait_for '^notice: Joystick 0 does not answer winmm: no reading\. Joysticks 1 and 4 answer \(Joystick menu\)\.$' \
    '^simulated button: shown$' \
    '^reads: joystick 0$' 'joystick POV   ea 0   ead 0   \(no reading\)$'
  xdotool search --sync --name '^joypanel' >/dev/null
  # No crosshair in a corner: no red in the X/Y square.
  sleep 0.2
  shoot
  set -- $(place plot)
  [ -z "$(hits "${3}x1+${1}+$(($2 + 3))" "$CROSSHAIR")$(hits "1x${4}+$(($1 + 3))+${2}" "$CROSSHAIR")" ] ||
    fail "a crosshair is drawn though there is no reading"
  echo "panel_test $mode: no reading said and drawn"

  # The Joystick menu offers 1 and 4; its item for 1 makes the copy and opens it.
  wid="$(xdotool search --name '^joypanel' | head -n 1)"
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  xdotool key alt+j
  wait_for "^joystick menu: Joystick &1 \(stand-in pad B\): make $name-1\.dll beside the driver and open it\$" \
    "^joystick menu: Joystick &4 \(stand-in pad E\): make $name-4\.dll"
  xdotool key 1
  wait_for "^driver: .*\\\\drivers\\\\$name-1\.dll\$" '^reads: joystick 1$' '^notice: Joystick 1 answers\.$' \
    'joystick POV   ea 35   ead 35\.15625   \(right 90\.00 deg\)$' '^simulated button: hidden$'
  [ -f "$WORK/drivers/$name-1.dll" ] || fail "the Joystick menu opened $name-1.dll without making it"
  xdotool key alt+j
  wait_for "^joystick menu: Joystick &1 \(stand-in pad B\): open $name-1\.dll \(read now\)\$"
  xdotool key Escape Escape
  echo "panel_test $mode: the Joystick menu made and opened $name-1.dll, which reads joystick 1"

  # The Driver menu opens the simulated driver beside the driver in use.
  xdotool key alt+d s
  wait_for "^driver: .*$SIMULATED\$" '^notice: Simulated joystick' '^simulated button: hidden$'
  echo "panel_test $mode: switched to $SIMULATED from the Driver menu"
  close_panel
  ;;
dropped)
  : "${PYTHON3:?}" "${XDND_DROP:?}"
  start_panel
  wid="$(xdotool search --sync --name '^joypanel' | head -n 1)"
  # The simulated driver is dropped from a folder whose name has a space.
  mkdir -p "$WORK/dropped here"
  cp "$(dirname "$DRIVER")/$SIMULATED" "$WORK/dropped here/$SIMULATED"
  "$PYTHON3" "$XDND_DROP" "$wid" "$WORK/winmm.dll" || fail "the drop of winmm.dll did not end"
  wait_for "^message: .*winmm\\.dll: not a driver of this interface: ${EXPORT_COUNT} of the ${EXPORT_COUNT} exports missing \\(first: stdtitre\\)\$"
  wait_for "^driver: .*$(basename "$DRIVER")\$" '^title: .+'
  echo "panel_test $mode: a dropped DLL that is not a driver refused, the driver kept"
  "$PYTHON3" "$XDND_DROP" "$wid" "$WORK/dropped here/$SIMULATED" || fail "the drop of $SIMULATED did not end"
  wait_for "^driver: .*\\\\dropped here\\\\$SIMULATED\$" '^notice: Simulated joystick' '^message: $'
  echo "panel_test $mode: the dropped $SIMULATED opened"
  close_panel
  ;;
*)
  echo "usage: panel_test.sh readings|no_joystick|dropped" >&2
  exit 2
  ;;
esac
