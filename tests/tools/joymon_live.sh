#!/bin/sh
# Runs joymon's live table in a real terminal, as a user does: a shell in a
# tmux pane starts it under Wine, keys go in with send-keys and the screen
# comes back with capture-pane. Every wait polls the screen, so a slow
# machine only takes longer; a failure prints the screen it saw.
#
# usage: joymon_live.sh JOYMON.exe SIMULATED.dll DRIVER.dll
# (Wine's environment comes from the caller; DRIVER.dll is run with no
# joystick, so that every reading is 0.)
set -u
monitor=$1 simulated=$2 driver=$3
if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed (scripts/setup-debian.sh test installs it)"
  exit 77
fi
unset TMUX
dir=$(mktemp -d) || exit 1
t() { tmux -S "$dir/socket" "$@"; }
trap 't kill-server 2>/dev/null; rm -rf "$dir"' EXIT

screen() { t capture-pane -p -t live; }
fail() {
  echo "FAIL: $1"
  echo "--- screen, $(t display -p -t live '#{window_width}x#{window_height}'):"
  screen
  exit 1
}
# Waits up to 90 s for a line of the screen to match an extended regex.
wait_for() {
  i=0
  while [ $i -lt 900 ]; do
    screen | grep -Eq -- "$1" && return 0
    sleep 0.1
    i=$((i + 1))
  done
  fail "$2 (no line matching '$1')"
}
# Waits up to 90 s until no line of the screen matches a regex.
wait_gone() {
  i=0
  while [ $i -lt 900 ]; do
    screen | grep -Eq -- "$1" || return 0
    sleep 0.1
    i=$((i + 1))
  done
  fail "$2 (a line matches '$1')"
}
# Fails unless a line matches (has) or no line matches (lacks) a regex now.
has() { screen | grep -Eq -- "$1" || fail "$2 (no line matching '$1')"; }
lacks() { screen | grep -Eq -- "$1" && fail "$2 (a line matches '$1')"; return 0; }
# Prints the number of the first screen line matching a regex, 0 if none.
line_of() { screen | grep -En -- "$1" | head -n 1 | cut -d: -f1 | grep . || echo 0; }
# Checks the screen after joymon ended: the table is still there from its
# title on, the exit line stands on a line of its own below the table's
# last line, and the cursor shows again.
check_exit() {  # exit-code last-line-of-table
  wait_for "^exit=$1 \\\$ ?\$" "joymon ends with exit code $1, the code and the prompt on a line of their own"
  [ "$(line_of '^joymon - ')" = 1 ] || fail "the title stays on the first line after the exit"
  last=$(line_of "$2")
  [ "$last" -gt 0 ] && [ "$(line_of "^exit=$1 ")" -gt "$last" ] ||
    fail "the prompt comes below the table"
  [ "$(t display -p -t live '#{cursor_flag}')" = 1 ] || fail "the cursor shows after the exit"
}
start() {  # driver
  # The exit code and the prompt after it share the row below the table,
  # so a table that fills the pane scrolls nothing away.
  t send-keys -t live "clear; wine '$monitor' $1; printf 'exit=%s ' \$?" Enter
  wait_for '^joymon - ' "joymon starts and shows its title"
}

t -f /dev/null new-session -d -s live -x 100 -y 40 -c "$PWD" "PS1='$ ' sh"
wait_for '^\$' "the shell starts"

# 1. The full table at 100x40; keys; a resize to 60x20 and back; q.
start "$simulated"
wait_for '^analog inputs +ea +ead' "the full table at 100x40"
has '^ +0  joystick X +[0-9]+ +[0-9.]+ \[[#.]{18}\]' "an axis shows a bar"
has 'joystick POV +[0-9]+ +[0-9.]+ (centred|(up|down|left|right|up-right|down-right|down-left|up-left) [0-9.]+)' \
  "the hat shows a direction"
has '^relays' "the relays at 100x40"
has '^keys: ' "the key help at 100x40"
lacks 'no room' "nothing is left out at 100x40"
t send-keys -t live 1 + +
wait_for '1  relais B +on' "key 1 switches relay B on"
wait_for 'SA fictive +0 +2\.0+ ' "two + step the analog output to 2"
t resize-window -t live -x 60 -y 20
wait_for '^no room for button names' "the compact table at 60x20 says what it leaves out"
has '^buttons ' "the buttons at 60x20"
has '^relays  0 relais A off  1 relais B on' "the relays at 60x20"
has 'relais D' "every relay at 60x20"
has '^keys: ' "the key help at 60x20"
[ "$(line_of '^joymon - ')" = 1 ] || fail "the compact table starts at the top, unwrapped"
t resize-window -t live -x 100 -y 40
wait_gone 'no room' "the compact table goes at 100x40"
wait_for '^analog inputs +ea +ead' "the full table again at 100x40"
[ "$(line_of '^joymon - ')" = 1 ] || fail "the full table starts at the top"
t send-keys -t live q
check_exit 0 '^keys: '

# 2. A lone Esc quits the compact table at 60x20.
t resize-window -t live -x 60 -y 20
start "$simulated"
wait_for '^no room for ' "the compact table at 60x20"
t send-keys -t live Escape
check_exit 0 '^(no room for|shows everything)'

# 3. No joystick: no reading, and joymon says so; at 80x24 the whole
# table shows, the key help on one line; Ctrl+C.
t resize-window -t live -x 100 -y 40
start "$driver"
wait_for '^no reading: joystick 0 does not answer winmm' "the screen says that there is no reading"
has "joymon $simulated simulates one" "the screen suggests the simulated joystick"
has 'joystick POV +0 +0\.0+ +no reading' "the hat shows no reading, not a direction"
has "$driver reads joystick 0" "the screen says which joystick the driver reads"
t resize-window -t live -x 80 -y 24
# The frame for the new size: the title on the first line, the relays' heading.
i=0
until [ "$(line_of '^joymon - ')" = 1 ] && screen | grep -Eq '^relays +rsb'; do
  i=$((i + 1))
  [ $i -lt 900 ] || fail "the full table at 80x24"
  sleep 0.1
done
lacks 'no room' "nothing is left out at 80x24"
has '^keys: .*quit$' "the key help on one line at 80x24"
has '9 bouton 9' "every button at 80x24"
[ "$(line_of '^joymon - ')" = 1 ] || fail "the title on the first line at 80x24"
[ "$(line_of ' reads joystick 0')" -lt "$(line_of '^pilote')" ] || fail "the path comes before the detail"
[ "$(line_of '^pilote')" -lt "$(line_of '^no reading: ')" ] || fail "the detail comes before the notes"
t send-keys -t live C-c
check_exit 130 '^keys: '

# 4. Esc with a key right after it quits too, and the key does nothing.
start "$simulated"
wait_for '^analog inputs ' "the full table at 100x40"
t send-keys -t live Escape 1
check_exit 0 '^keys: '
echo "joymon's live table passed in tmux"
