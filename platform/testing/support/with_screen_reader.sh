#!/usr/bin/env bash
# Runs a command on a desktop of its own as a screen reader user has it: a
# session bus, the accessibility bus on it with a screen reader said to be
# running (programs turn their accessibility on for one), and an X server.
#   with_screen_reader.sh command args...
# All in a runtime folder of its own: the accessibility bus's socket lies
# there, and one shared with another test's desktop would join the two.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [ -z "${WITH_SCREEN_READER_INSIDE:-}" ]; then
  runtime=$(mktemp -d /tmp/screen-reader.XXXXXX)
  trap 'rm -rf "$runtime"' EXIT
  chmod 700 "$runtime"
  export XDG_RUNTIME_DIR=$runtime WITH_SCREEN_READER_INSIDE=1
  unset AT_SPI_BUS_ADDRESS
  status=0
  dbus-run-session -- bash "$here/in_x_server.sh" bash "$here/with_screen_reader.sh" "$@" || status=$?
  exit "$status"
fi
# As a screen reader says it starts; the accessibility bus is started for it.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true >/dev/null
exec "$@"
