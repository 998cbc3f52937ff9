#!/usr/bin/env bash
# Runs a test program in an X server of its own, as a desktop would show it:
#   in_x_server.sh program args...
# A random first display number: tests started at the same moment would
# otherwise race for the same one. No reset when the last client leaves: a
# server resetting after a test's quick xdotool or import call refuses the
# program that connects just then ("could not connect to display").
set -euo pipefail
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
exec xvfb-run -a -n $((100 + RANDOM % 900)) -s "-screen 0 1280x1024x24 -noreset" "$@"
