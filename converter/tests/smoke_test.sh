#!/usr/bin/env bash
# Tries Rorovirivar as a new user would, in a real X server: keys and clicks
# through xdotool, what is shown read back from screenshots and, for the
# output field's text, through the X selection.
#   smoke_test.sh <path of rorovirivar> <LANG>
set -euo pipefail
if [ -z "${ROROVIRIVAR_SMOKE_INNER:-}" ]; then
  export ROROVIRIVAR_SMOKE_INNER=1
  exec bash "$(dirname "${BASH_SOURCE[0]}")/../../platform/testing/support/in_x_server.sh" bash "$0" "$@"
fi
binary=$1
export LANG=$2
unset LC_ALL LC_NUMERIC
export SDL_AUDIODRIVER=dummy
source "$(dirname "$0")/../../platform/testing/support/smoke_support.sh"

canonical() { tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/'; }
if ! locale -a | canonical | grep -qx "$(echo "$LANG" | canonical)"; then
  echo "locale $LANG is not generated (scripts/install-deps.sh generates sv_SE.UTF-8)" >&2
  exit 1
fi
case "$LANG" in sv_SE*) sep=',' ;; *) sep='.' ;; esac

work=$(mktemp -d)
pid=
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; import -window root "${SMOKE_SHOT:-/tmp/rorovirivar-smoke-fail.png}" || true; exit 1; }

"$binary" &
pid=$!
wid=$(wait_window '^Rorovirivar$') || fail "no window"
xdotool windowfocus --sync "$wid"
eval "$(xdotool getwindowgeometry --shell "$wid")"
# Client coordinates below are the drawing surface's; the menu bar is above it.
menu=$((HEIGHT - 418))
[ "$menu" -gt 0 ] || fail "window height $HEIGHT leaves no menu bar"

shot() { import -window root "$work/shot.png"; }
rgb() { # x y -> "r,g,b" of the surface pixel
  local x=$((X + $1)) y=$((Y + menu + $2))
  convert "$work/shot.png" -format "%[fx:int(255*p{$x,$y}.r+.5)],%[fx:int(255*p{$x,$y}.g+.5)],%[fx:int(255*p{$x,$y}.b+.5)]" info:
}
pixel_is() { shot; got=$(rgb "$1" "$2"); [ "$got" = "$3" ]; }
pixel_is_not() { shot; got=$(rgb "$1" "$2"); [ "$got" != "$3" ]; }
expect() { # what x y colour: the screen shows it, soon
  eventually pixel_is "$2" "$3" "$4" || fail "$1: pixel $2,$3 is $got, expected $4"
  echo "ok: $1"
}
click() { xdotool mousemove --window "$wid" "$1" $(($2 + menu)) click 1; }
# Marks all of the field at height y by dragging the mouse across it from
# its right end, as a user can; the mark is the X selection. (A Ctrl+A sent
# under heavy load now and then arrived as a plain "a".)
mark_field() {
  local y=$(($1 + menu))
  xdotool mousemove --window "$wid" 422 "$y" mousedown 1 mousemove --window "$wid" 289 "$y" mouseup 1
}
retype() { mark_field "$2"; xdotool type --delay 40 "$3"; }
output() { # the text of the output field, marked as a user would
  mark_field 130
  xclip -o -selection primary 2>/dev/null
}
output_is() { got=$(output); [ "$got" = "$1" ]; }
convert_now() { click 516 112; }
expect_output() {
  eventually output_is "$2" || fail "$1: output field shows '$got', expected '$2'"
  echo "ok: $1"
}

white=255,255,255 aqua=0,255,255 lime=0,255,0 noff=255,243,107

expect "sun" 50 42 255,230,0
expect "bubble 4 at start" 324 264 "$white"
expect "sulking pig hides the smiling pig's Nöff" 88 246 "$aqua"

xdotool type 1
expect "bubble 4 gone after choosing 1" 324 264 "$aqua"
expect "large bubble" 424 175 "$white"
expect "input field aqua" 300 90 "$aqua"
expect "output field lime" 300 130 "$lime"

xdotool key Tab
xdotool type --delay 40 100
convert_now
expect_output "100 F" "37${sep}7"
expect "smiling pig after converting" 88 246 "$noff"

click 480 58          # into the direction list
xdotool key Down      # its second item, Celsius
expect "input field lime for Celsius" 300 90 "$lime"
expect "output field aqua for Celsius" 300 130 "$aqua"
retype 360 90 37
convert_now
expect_output "37 C" "98${sep}5"

retype 360 90 " 5"
convert_now
expect "bubble 6 for a leading blank" 276 266 "$white"
expect "sulking pig again" 88 246 "$aqua"
expect_output "leading blank converts nothing" " "

click 100 330         # the pig
expect "the hero's cape" 76 293 216,28,28
retype 360 90 100
expect "bubble 7 (the hero was touched)" 232 268 "$white"
convert_now
expect_output "the hero cannot count" "????"

click 60 330          # the hero
expect "bubble 7 gone" 232 268 "$aqua"
expect "no hero" 76 293 "$aqua"
expect "smiling pig back" 88 246 "$noff"
retype 360 90 212
convert_now
expect_output "212 C after the hero" "413${sep}"

# A right-click in the input field opens its menu in Swedish: "&Kopiera"
# answers to K (the English menu has no K) and copies the field.
mark_field 90
open_menu "$pid" xdotool mousemove --window "$wid" 360 $((90 + menu)) click 3 \
  || fail "a right-click in the field opened no menu"
xdotool key k
clipboard_is() { got=$(xclip -o -selection clipboard 2>/dev/null); [ "$got" = "$1" ]; }
eventually clipboard_is 212 || fail "K in the field's menu did not copy (the clipboard holds '$got')"
eventually no_menu_shown "$pid" || fail "the field's menu stayed open"
# Without a window manager the keyboard focus does not come back by itself.
xdotool windowfocus --sync "$wid"
echo "ok: the field's menu is Swedish"

open_menu "$pid" xdotool mousemove --window "$wid" 20 $((menu / 2)) click 1 \
  || fail "\"Hjälp\" opened no menu"
xdotool mousemove --window "$wid" 40 $((menu + 12)) click 1  # "Om..."
eventually pixel_is_not 312 332 "$aqua" || fail "the memo did not show"
echo "ok: memo shown ($got)"
click 312 332
expect "memo hidden by a click" 312 332 "$aqua"

click 576 388         # Avsluta
ended() { ! kill -0 "$pid" 2>/dev/null; }
eventually ended || fail "Avsluta did not close the program"
wait "$pid" || fail "the program ended with an error"
pid=
echo "ok: Avsluta closed the program"
