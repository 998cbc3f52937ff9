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

# The splash is centred on the 1280 × 1024 screen for 1.2 s: its wave is green.
sleep 0.6
shot splash
read -r r g b < <(rgb splash $((377 + 40)) $((370 + 262)))
echo "splash wave: $r $g $b"
[ "$g" -gt 60 ] && [ "$g" -gt $((r + 40)) ] && [ "$g" -gt $((b + 30)) ] || fail "no green wave on the splash ($r $g $b)"

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^ Zorvell99 - av ' | head -n1) || fail "no game window"
sleep 0.5
xdotool windowfocus --sync "$window"

# Help: F1, then ">" to page 2, then OK.
xdotool key F1
sleep 0.8
help=$(visible 'sida  1 av 2') ; [ -n "$help" ] || fail "F1 opened no help window"
eval "$(xdotool getwindowgeometry --shell "$help")"
shot help1
read -r r g b < <(rgb help1 $((X + 380)) $((Y + 405)))
[ "$r $g $b" = "0 0 128" ] || fail "help window is not navy ($r $g $b)"
xdotool mousemove $((X + 88 + 12)) $((Y + 374 + 12)) click 1
sleep 0.4
[ "$(xdotool getwindowname "$help")" = ' Hjälp                       [ sida  2 av 2 ]' ] \
  || fail "the help window shows '$(xdotool getwindowname "$help")' after >"
shot help2
xdotool mousemove $((X + 144 + 50)) $((Y + 372 + 15)) click 1
sleep 0.5
[ -z "$(visible 'sida')" ] || fail "OK left the help window open"

# About: the top-level "Om" entry; its panel is grey, its OK closes it.
xdotool windowfocus --sync "$window"
xdotool key alt+o
sleep 0.8
about=$(visible 'Om Zorvell99'); [ -n "$about" ] || fail "no about box"
eval "$(xdotool getwindowgeometry --shell "$about")"
shot about
read -r r g b < <(rgb about $((X + 30)) $((Y + 60)))
[ "$r $g $b" = "192 192 192" ] || fail "about panel is not grey ($r $g $b)"
xdotool mousemove $((X + 108 + 50)) $((Y + 341 + 15)) click 1
sleep 0.5
[ -z "$(visible 'Om Zorvell99')" ] || fail "OK left the about box open"

# Custom speed: " &Fart " then "&Egen...", three steps right, OK; quit with F9.
xdotool windowfocus --sync "$window"
xdotool key alt+f
sleep 0.4
xdotool key e
sleep 0.8
speed=$(visible 'Egen Definerad Hastighet'); [ -n "$speed" ] || fail "no custom-speed dialog"
eval "$(xdotool getwindowgeometry --shell "$speed")"
xdotool key Right Right Right
sleep 0.4
shot speed
# The number shows 10 in yellow on black.
yellow=$(convert "$out/speed.png" -crop 129x31+$((X + 2))+$((Y + 86)) +repage -fill black +opaque '#ffff00' -fill white -opaque '#ffff00' -format '%[fx:int(mean*w*h+0.5)]' info:)
[ "$yellow" -gt 40 ] || fail "no yellow number in the custom-speed dialog"
xdotool mousemove $((X + 130 + 56)) $((Y + 86 + 15)) click 1
sleep 0.5
[ -z "$(visible 'Egen Definerad')" ] || fail "OK left the custom-speed dialog open"
xdotool windowfocus --sync "$window"
xdotool key F9
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "F9 did not end the game"
grep -q '^uLevel=10' "$XDG_CONFIG_HOME/ZORVELL.INI" || fail "the custom speed 10 was not kept: $(cat "$XDG_CONFIG_HOME/ZORVELL.INI")"
grep -q '^UserSpeed=1' "$XDG_CONFIG_HOME/ZORVELL.INI" || fail "the custom speed is not the one in force"
echo "ok"
