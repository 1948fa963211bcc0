#!/bin/sh
# Starts or ends the Wine session of the real-joystick tests, in the prefix
# and environment the test gives (WINEPREFIX, LD_LIBRARY_PATH with the
# stand-in SDL first, JOYDRV_VJOY_STATE).
#   session.sh start PROGRAM LOG_DIR  ends any server of the prefix, centres
#       both joysticks, makes the prefix if need be, starts a persistent
#       server (the bus driver then stays up between tests), and waits
#       until PROGRAM --ready sees both joysticks answer
#   session.sh stop PROGRAM LOG_DIR   ends the server and waits for it
# Wine's output goes to files in LOG_DIR: the session's background services
# would keep a pipe, and whoever reads it, waiting.
set -u
what="$1"; program="$2"; logs="$3"
mkdir -p "$logs"

# Ends the prefix's server, if any, and waits a bounded time for it.
end_server() {
  wineserver -k >/dev/null 2>&1
  timeout 60 wineserver -w >/dev/null 2>&1
  return 0
}

case "$what" in
  start)
    end_server
    # Centred, no button pressed: the bus driver misses a press made before
    # it started the device, so the session starts with none.
    printf '0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0\n' >"$JOYDRV_VJOY_STATE"
    # A new prefix is made in a session of its own: wineboot run under the
    # persistent server starts a second set of services, whose second bus
    # driver takes the joysticks away some seconds later.
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      if ! timeout 240 wineboot --init >"$logs/wineboot.txt" 2>&1 </dev/null; then
        echo "session.sh: wineboot failed or timed out (see $logs/wineboot.txt)" >&2
        end_server
        exit 1
      fi
      timeout 60 wineserver -w >/dev/null 2>&1
      end_server
    fi
    wineserver -p >"$logs/wineserver.txt" 2>&1 </dev/null
    timeout 150 wine "$program" --ready "$JOYDRV_VJOY_STATE" >"$logs/ready.txt" 2>&1 </dev/null
    rc=$?
    cat "$logs/ready.txt"
    if [ "$rc" -ne 0 ]; then end_server; exit 1; fi
    ;;
  stop)
    end_server
    if wineserver -k >/dev/null 2>&1; then
      echo "session.sh: a server was still running" >&2
      exit 1
    fi
    echo "session.sh: the server has ended"
    ;;
  *)
    echo "usage: session.sh start|stop PROGRAM LOG_DIR" >&2
    exit 2
    ;;
esac
