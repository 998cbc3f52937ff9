#!/usr/bin/env bash
# Zorvell's side windows as a person meets them, in a real X server: the
# splash at start, the help window turned to page 2 and closed with OK, the
# about box, and a custom speed chosen with the keyboard and kept at exit.
#   windows_smoke.sh path/to/zorvell output-folder
export ZORVELL_SMOKE_OPTIONS='uLevel=7\r\n'
source "$(dirname "$0")/smoke_common.sh"
shot() { import -window root "$out/$1.png"; }
# The colour at a screen point as "r g b".
rgb() { echo "$(convert "$out/$1.png" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:)"; }
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
shows() { w=$(visible "$1"); [ -n "$w" ]; }
gone() { [ -z "$(visible "$1")" ]; }
colour_at() { shot "$1"; read -r r g b < <(rgb "$1" "$2" "$3"); [ "$r $g $b" = "$4" ]; }
name_is() { name=$(xdotool getwindowname "$1"); [ "$name" = "$2" ]; }

# The splash is centred on the 1280 × 1024 screen while the game loads, for
# at least 1.2 s: its wave is green. Screenshots of that one spot are quick,
# so a few of them fall within its time however slowly the program starts.
green_wave() {
  read -r r g b < <(import -window root -crop 1x1+$((377 + 40))+$((370 + 262)) -depth 8 txt:- 2>/dev/null \
    | sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p')
  [ -n "$g" ] && [ "$g" -gt 60 ] && [ "$g" -gt $((r + 40)) ] && [ "$g" -gt $((b + 30)) ]
}
r= g= b=
eventually green_wave || fail "no green wave on the splash (last seen: $r $g $b)"
echo "splash wave: $r $g $b"

window=$(wait_window '^ Zorvell99 - av ') || fail "no game window"
xdotool windowfocus --sync "$window"

# Help: F1, then ">" to page 2, then OK.
xdotool key F1
eventually shows 'sida  1 av 2' || fail "F1 opened no help window"
help=$w
eval "$(xdotool getwindowgeometry --shell "$help")"
eventually colour_at help1 $((X + 380)) $((Y + 405)) "0 0 128" || fail "help window is not navy ($r $g $b)"
xdotool mousemove $((X + 88 + 12)) $((Y + 374 + 12)) click 1
eventually name_is "$help" ' Hjälp                       [ sida  2 av 2 ]' \
  || fail "the help window shows '$name' after >"
shot help2
xdotool mousemove $((X + 144 + 50)) $((Y + 372 + 15)) click 1
eventually gone 'sida' || fail "OK left the help window open"

# About: the top-level "Om" entry; its panel is grey, its OK closes it.
xdotool windowfocus --sync "$window"
xdotool key alt+o
eventually shows 'Om Zorvell99' || fail "no about box"
about=$w
eval "$(xdotool getwindowgeometry --shell "$about")"
eventually colour_at about $((X + 30)) $((Y + 60)) "192 192 192" || fail "about panel is not grey ($r $g $b)"
xdotool mousemove $((X + 108 + 50)) $((Y + 341 + 15)) click 1
eventually gone 'Om Zorvell99' || fail "OK left the about box open"

# Custom speed: " &Fart " then "&Egen...", three steps right, OK; quit with F9.
xdotool windowfocus --sync "$window"
open_menu "$pid" xdotool key alt+f || fail "Alt+F opened no menu"
xdotool key e
eventually shows 'Egen Definerad Hastighet' || fail "no custom-speed dialog"
speed=$w
eval "$(xdotool getwindowgeometry --shell "$speed")"
xdotool key Right Right Right
# The number shows 10 in yellow on black.
yellow_number() {
  shot speed
  yellow=$(convert "$out/speed.png" -crop 129x31+$((X + 2))+$((Y + 86)) +repage -fill black +opaque '#ffff00' -fill white -opaque '#ffff00' -format '%[fx:int(mean*w*h+0.5)]' info:)
  [ "$yellow" -gt 40 ]
}
eventually yellow_number || fail "no yellow number in the custom-speed dialog"
xdotool mousemove $((X + 130 + 56)) $((Y + 86 + 15)) click 1
eventually gone 'Egen Definerad' || fail "OK left the custom-speed dialog open"
xdotool windowfocus --sync "$window"
xdotool key F9
ended() { ! kill -0 "$pid" 2>/dev/null; }
eventually ended || fail "F9 did not end the game"
grep -q '^uLevel=10' "$XDG_CONFIG_HOME/ZORVELL.INI" || fail "the custom speed 10 was not kept: $(cat "$XDG_CONFIG_HOME/ZORVELL.INI")"
grep -q '^UserSpeed=1' "$XDG_CONFIG_HOME/ZORVELL.INI" || fail "the custom speed is not the one in force"
echo "ok"
