#!/usr/bin/env bash
# Screenshots of the four programs' main windows at the screen scales 1, 1.5
# and 2, in a real X server, kept in the output folder to be looked at. At 2,
# the pictures and texts drawn on the windows must be drawn afresh (sharper
# than a doubled 1x window), and Zorvell's trails must be whole blocks of
# device pixels at 1.5 and at 2.
#   hidpi_screens.sh check-tool zorvell rorovirivar pluppspel quorana output-folder
set -euo pipefail
check=$(realpath "$1")
zorvell=$(realpath "$2")
rorovirivar=$(realpath "$3")
pluppspel=$(realpath "$4")
quorana=$(realpath "$5")
out=$(realpath -m "$6")
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.log "$out"/display

fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/../testing/support/smoke_support.sh"

# An X server of its own; it names a free display number itself once it is
# ready, so servers started at the same moment never share one. The programs
# run one after another: without -noreset the server resets each time the
# last one closes, and a program started meanwhile finds no display.
pid=
xvfb=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; true' EXIT
Xvfb -displayfd 3 -noreset -screen 0 2400x2000x24 -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do [ -s "$out/display" ] && break; sleep 0.1; done
[ -s "$out/display" ] || fail "the X server did not start"
export DISPLAY=":$(cat "$out/display")"
# An exported QT_QPA_PLATFORM=offscreen would hide the windows from this X server.
export QT_QPA_PLATFORM=xcb

export SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME="$out/config"
# Quorana's recovery copies: none of an earlier run, none of the user's.
export XDG_STATE_HOME="$out/state"
rm -rf "$XDG_STATE_HOME"
mkdir -p "$XDG_CONFIG_HOME" "$out/work"
cd "$out/work"

# start NAME-PATTERN program...: runs the program, leaves its window in $window.
start() {
  local pattern=$1
  shift
  "$@" >>"$out/programs.log" 2>&1 &
  pid=$!
  # Not xdotool's search --sync: it leaves on a BadWindow error when another
  # window goes away while it looks, such as a program's short-lived first one.
  window=$(wait_window "$pattern") ||
    fail "no window for $* (DISPLAY=$DISPLAY, X server $(kill -0 "$xvfb" 2>/dev/null && echo running || echo gone))"
  xdotool windowfocus --sync "$window" || true
  eventually painted || fail "$* never painted its window"
}
# Painted: the window shows more than a blank background.
painted() { import -window "$window" "$out/probe.png" 2>/dev/null && [ "$(identify -format '%k' "$out/probe.png")" -gt 8 ]; }
# Changed since shot NAME: the match has drawn.
changed_since() {
  import -window "$window" "$out/probe.png" 2>/dev/null &&
    [ "$(compare -metric AE "$out/$1.png" "$out/probe.png" null: 2>&1 | cut -d' ' -f1)" -gt 20 ]
}
stop() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; pid=; }
shot() { import -window "$window" "$out/$1.png"; }

for scale in 1 1.5 2; do
  export QT_SCALE_FACTOR=$scale
  # Zorvell for a settled player, no bubbles or tractors; a match with turns.
  printf '[Options]\r\nStuff=0\r\nAsphalt=0\r\n[Settings]\r\nFirsttime=0\r\n[Position]\r\nx0=0\r\ny0=0\r\nx1=640\r\ny1=480\r\n' \
    > "$XDG_CONFIG_HOME/ZORVELL.INI"
  start '^ Zorvell99 - av ' "$zorvell"
  shot "zorvell-$scale"
  xdotool key F2
  eventually changed_since "zorvell-$scale" || fail "no match started at $scale"
  shot "zorvell-started-$scale"
  for key in e f Down; do
    xdotool key "$key"
    eventually changed_since "zorvell-started-$scale" || fail "the match stood still at $scale"
    shot "zorvell-started-$scale"
  done
  shot "zorvell-play-$scale"
  stop

  start '^Rorovirivar$' "$rorovirivar"
  shot "rorovirivar-$scale"
  stop

  start '^spel$' "$pluppspel"
  shot "pluppspel-$scale"
  stop

  start 'Quorana' "$quorana"
  shot "quorana-$scale"
  stop
done

# Every window at 2 is the 1x window at twice the size.
for program in zorvell rorovirivar pluppspel quorana; do
  one=$(identify -format '%wx%h' "$out/$program-1.png")
  two=$(identify -format '%wx%h' "$out/$program-2.png")
  w=${one%x*} h=${one#*x}
  [ "$two" = "$((2 * w))x$((2 * h))" ] || fail "$program is $one at 1 and $two at 2"
done

# Drawn afresh at 2: Zorvell's GO button and scores, Rorovirivar's pig and
# first bubble, Pluppspel's cabinet. Places are the windows' own, below the
# menu bar.
w=$(identify -format '%w' "$out/zorvell-1.png")
top=$(( $("$check" frame "$out/zorvell-1.png") - 28 ))
echo "zorvell: arena surface starts at row $top"
"$check" sharp "$out/zorvell-1.png" "$out/zorvell-2.png" $((w / 2 - 100)) "$top" 200 28 || fail "Zorvell's GO button and scores are a doubled 1x picture"
h=$(identify -format '%h' "$out/rorovirivar-1.png")
"$check" sharp "$out/rorovirivar-1.png" "$out/rorovirivar-2.png" 0 $((h - 418)) 634 200 || fail "Rorovirivar's pictures and bubble are a doubled 1x picture"
"$check" sharp "$out/pluppspel-1.png" "$out/pluppspel-2.png" 0 0 529 120 || fail "Pluppspel's cabinet is a doubled 1x picture"

# Zorvell's trails: whole blocks, each trail equally wide, below the frame's top.
for scale in 1.5 2; do
  factor=${scale%.*}
  from=$("$check" frame "$out/zorvell-play-$scale.png")
  "$check" blocks "$out/zorvell-play-$scale.png" "$factor" "$from" || fail "Zorvell's trails are uneven at $scale"
done
echo "ok"
