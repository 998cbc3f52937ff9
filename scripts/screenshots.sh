#!/usr/bin/env bash
# Screenshots of the four programs' main windows for the README and the
# metainfo, taken in a real X server with a window manager:
#   scripts/screenshots.sh [build-dir]      writes docs/screenshots/*.png
# Zorvell is caught mid-match, Quorana with its demo lesson open,
# Rorovirivar after a conversion, Pluppspel during a game.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(realpath "${1:-build}")
out="$root/docs/screenshots"

if [ -z "${SCREENSHOTS_INNER:-}" ]; then
  export SCREENSHOTS_INNER=1
  cmake --build "$build" --target zorvell quorana rorovirivar pluppspel
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$0" "$build"
fi

fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
wm= program=
cleanup() { kill $program $wm 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

export SDL_AUDIODRIVER=dummy LANG=sv_SE.UTF-8 XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
unset LC_ALL
mkdir -p "$XDG_CONFIG_HOME"
openbox >/dev/null 2>&1 &
wm=$!
sleep 1

start() { # name-pattern program [arguments...]: starts it; $w is its window
  local pattern=$1 tries
  shift
  (cd "$work" && exec "$@") >"$work/$(basename "$1").log" 2>&1 &
  program=$!
  w=
  # Polled: a search that meets a closing window (Zorvell's splash) fails.
  for tries in $(seq 60); do
    w=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1) && [ -n "$w" ] && break
    sleep 0.5
  done
  [ -n "$w" ] || fail "no window $pattern"
  xdotool windowactivate --sync "$w" 2>/dev/null || xdotool windowfocus --sync "$w"
  sleep 1
}
shoot() { # window file: the window with the window manager's frame
  import -frame -window "$1" "$out/$2"
  echo "$out/$2"
}
stop() { kill "$program" 2>/dev/null || true; wait "$program" 2>/dev/null || true; program=; }

# Zorvell, settled (no first-start questions), a match running.
printf '[Options]\r\nStuff=1\r\nAsphalt=1\r\n[Settings]\r\nFirsttime=0\r\n[Position]\r\nx0=40\r\ny0=40\r\nx1=640\r\ny1=480\r\n' \
  >"$XDG_CONFIG_HOME/ZORVELL.INI"
start '^ Zorvell99 - av ' "$build/linegame/zorvell"
xdotool key --window "$w" F2
sleep 1.5
xdotool key --window "$w" d
xdotool key --window "$w" Up
sleep 0.35
shoot "$w" zorvell.png
stop

# Quorana on its demo lesson, opened by its bare name: the caption shows the
# name as given, and a published picture shows nothing of this machine.
cp "$build/tsplayer/demo/lektion.txt" "$build/tsplayer/demo/lektion.wav" "$work/"
start 'Quorana$' "$build/tsplayer/quorana" /F=lektion.txt
sleep 1
shoot "$w" quorana.png
stop

# Rorovirivar: 100 °F to Celsius.
start '^Rorovirivar$' "$build/converter/rorovirivar"
xdotool type --window "$w" 1
sleep 0.4
xdotool key --window "$w" Tab
xdotool type --window "$w" --delay 40 100
eval "$(xdotool getwindowgeometry --shell "$w")"
# The "Omvandla!" button, below the menu bar.
xdotool mousemove --window "$w" 516 $((112 + HEIGHT - 418)) click 1
sleep 0.8
shoot "$w" rorovirivar.png
stop

# Pluppspel, with the first monsters up.
start '^spel$' "$build/clickgame/pluppspel"
eval "$(xdotool getwindowgeometry --shell "$w")"
xdotool mousemove --window "$w" 464 $((356 + HEIGHT - 457)) click 1
sleep 2.2
shoot "$w" pluppspel.png
stop
