#!/usr/bin/env bash
# Plays Zorvell as two people would, in a real X server: starts a match with
# F2, steers, waits for a crash, pauses and resumes with P, and checks the
# screen and the window caption as it goes.
#   smoke.sh path/to/zorvell output-folder
source "$(dirname "$0")/smoke_common.sh"

window=$(wait_window '^ Zorvell99 - av ') || fail "no window called Zorvell99"
xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window at $X,$Y size ${WIDTH}x$HEIGHT"

shot() { import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$out/$1.png"; }
# How many pixels of a screenshot have exactly this colour ("#rrggbb").
count() { convert "$out/$1.png" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:int(mean*w*h+0.5)]' info:; }
title() { xdotool getwindowname "$window"; }
title_is() { paused=$(title); [ "$paused" = "$1" ]; }

arena_drawn() { shot idle; [ "$(count idle '#ffffff')" -gt 1000 ] && [ "$(count idle '#0000ff')" -gt 1000 ]; }
eventually arena_drawn || fail "no white arena frame or no blue teleport zone"
[ "$(count idle '#ff0000')" -lt 400 ] || fail "red trail before any match"

xdotool key F2
trails_grow() {
  shot running
  red=$(count running '#ff0000'); lime=$(count running '#00ff00')
  [ "$red" -gt 40 ] && [ "$lime" -gt 40 ]
}
eventually trails_grow || fail "the trails do not grow ($red red, $lime lime)"
echo "after start: $red red, $lime lime pixels"

# Red turns up, green down: each runs into the frame. A +1 Point sign comes
# up for the player who did not crash.
xdotool key e Down
sign_shown() {
  shot crashed
  convert "$out/crashed.png" -crop "$((WIDTH))x40+0+0" +repage "$out/signs.png"
  signs=$(( $(count signs '#ff0000') + $(count signs '#00ff00') ))
  [ "$signs" -gt 150 ]
}
eventually sign_shown || fail "no +1 Point sign after the crash ($signs pixels)"
points=$(( $(count crashed '#ff0000') + $(count crashed '#00ff00') ))
xdotool key F2
xdotool key p
eventually title_is 'Zorvell98    -    P A U S E ! ! !   (tryck "P")' || fail "pause caption is '$paused'"
shot paused
xdotool key p
eventually title_is "Zorvell99" || fail "resume caption is '$paused'"
xdotool key F3
shot stopped
echo "crash screenshot: $points trail and sign pixels"
echo "ok"
