#!/bin/sh
# The machine's joysticks as joymon shows them, against the stand-in winmm
# with several joysticks answering: the listing of ids 0 to 15 with their
# capabilities and the copy that reads each, the notes of a driver whose
# joystick does not answer, a -1 copy reading joystick 1, a name ending in
# a number that is no joystick, and joycheck passing on the -1 copy.
#
# usage: joystick_list.sh JOYMON.exe JOYCHECK.exe DRIVER.dll FAKE_WINMM.dll WORK
# (Wine's environment comes from the caller, with winmm=n among its overrides.)
set -u
joymon=$1 joycheck=$2 driver=$3 fake=$4 work=$5
name=$(basename "$driver" .dll)
rm -rf "$work" && mkdir -p "$work" || exit 1
cp "$joymon" "$joycheck" "$driver" "$work/" && cp "$fake" "$work/winmm.dll" || exit 1
cp "$driver" "$work/$name-1.dll" && cp "$driver" "$work/$name-16.dll" || exit 1
cd "$work" || exit 1

failures=0
# Runs a command into out.txt, the lines without the carriage returns
# that the C runtime's text mode adds; the environment comes first.
run() {
  env "$@" > raw.txt 2>&1
  rc=$?
  tr -d '\r' < raw.txt > out.txt
  echo "exit $rc" >> out.txt
}
# Fails unless out.txt has a line matching each extended regex given.
expect() {
  label=$1
  shift
  for want in "$@"; do
    if ! grep -Eq -- "$want" out.txt; then
      echo "FAIL [$label]: no line matching '$want' in:"
      cat out.txt
      failures=$((failures + 1))
      return
    fi
  done
  echo "ok [$label]"
}
refuse() {
  label=$1 unwanted=$2
  if grep -Eq -- "$unwanted" out.txt; then
    echo "FAIL [$label]: a line matches '$unwanted' in:"
    cat out.txt
    failures=$((failures + 1))
  fi
}

# 1. The listing: joysticks 1 and 4 answer, each with its own caps.
run FAKEJOY_IDS="1 4" wine ./joymon.exe --list
expect "list: every id, the answering ones with caps and copy names" \
  "^ 0  no: unplugged \\(167\\) +- +- +$name\\.dll$" \
  "^ 1  yes +6 +11  $name-1\\.dll +stand-in pad B$" \
  "^ 4  yes +6 +14  $name-4\\.dll +stand-in pad E$" \
  "^15  no: unplugged \\(167\\) +- +- +$name-15\\.dll$" \
  "^  joystick 1, Windows cmd: +copy $name\\.dll $name-1\\.dll$" \
  "^  joystick 4, Unix shell \\(Wine\\): +cp $name\\.dll $name-4\\.dll$" \
  "^exit 0$"
refuse "list: no copy command for a joystick that does not answer" "$name-15\\.dll$name|cp $name\\.dll $name-15"

# 2. The driver under its own name reads joystick 0, which does not answer.
run FAKEJOY_IDS="1 4" wine ./joymon.exe --once "$name.dll"
expect "once: no reading, and which joysticks answer" \
  "^reads joystick 0$" \
  "^no reading: joystick 0 does not answer winmm \\(unplugged, code 167\\)$" \
  "^joysticks 1 and 4 answer: joymon --list names the copy that reads each$" \
  "^  6  joystick POV +0 +0\\.0+  no reading$" \
  "^ 1  yes +6 +11  $name-1\\.dll"

# 3. The -1 copy reads joystick 1: its readings, its hat, its title.
run FAKEJOY_READINGS="0 65535 32768 0 0 0 9000 1 1" wine ./joymon.exe --once "$name-1.dll"
expect "the -1 copy reads joystick 1" \
  "^reads joystick 1$" "^joymon: .*$name-1\\.dll$" "joystick 1$" \
  "^  0  joystick X +0 +0\\.0+ *$" "^  1  joystick Y +255 +255\\.99" \
  "^  6  joystick POV +35 +35\\.15625000  right 90\\.00 deg$" \
  "^  0  bouton 0 +pressed$" "^exit 0$"
refuse "the -1 copy has readings" "no reading"

# 4. A name ending in a number that is no winmm joystick says so.
run wine ./joymon.exe --once "$name-16.dll"
expect "a -16 name reads joystick 0 and says why" \
  "^reads joystick 0 \\(the name ends in -16, which is no winmm joystick: copies end in -0 to -15\\)$"

# 5. joycheck passes on the -1 copy, against Wine's own winmm.
run WINEDLLOVERRIDES="mscoree,mshtml=" wine ./joycheck.exe "$name-1.dll"
expect "joycheck passes on the -1 copy" "^summary: .* passed, 0 failed" "^exit 0$"

[ "$failures" = 0 ] || exit 1
echo "joystick_list passed"
