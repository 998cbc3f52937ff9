#!/usr/bin/env bash
# Plays Zorvell as two people would, in a real X server: starts a match with
# F2, steers, waits for a crash, pauses and resumes with P, and checks the
# screen and the window caption as it goes.
#   smoke.sh path/to/zorvell output-folder
source "$(dirname "$0")/smoke_common.sh"

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^ Zorvell99 - av ' | head -n1) || fail "no window called Zorvell99"
sleep 0.5
xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window at $X,$Y size ${WIDTH}x$HEIGHT"

shot() { import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$out/$1.png"; }
# How many pixels of a screenshot have exactly this colour ("#rrggbb").
count() { convert "$out/$1.png" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:int(mean*w*h+0.5)]' info:; }
title() { xdotool getwindowname "$window"; }

shot idle
[ "$(count idle '#ffffff')" -gt 1000 ] || fail "no white arena frame"
[ "$(count idle '#0000ff')" -gt 1000 ] || fail "no blue teleport zone"
[ "$(count idle '#ff0000')" -lt 400 ] || fail "red trail before any match"

xdotool key F2
sleep 1.4
shot running
red=$(count running '#ff0000'); lime=$(count running '#00ff00')
echo "after start: $red red, $lime lime pixels"
[ "$red" -gt 40 ] && [ "$lime" -gt 40 ] || fail "the trails do not grow ($red red, $lime lime)"

# Red turns up, green down: each runs into the frame.
xdotool key e Down
sleep 6
shot crashed
points=$(( $(count crashed '#ff0000') + $(count crashed '#00ff00') ))
xdotool key F2
sleep 0.3
xdotool key p
sleep 0.3
paused=$(title)
[ "$paused" = 'Zorvell98    -    P A U S E ! ! !   (tryck "P")' ] || fail "pause caption is '$paused'"
shot paused
xdotool key p
sleep 0.3
[ "$(title)" = "Zorvell99" ] || fail "resume caption is '$(title)'"
xdotool key F3
sleep 0.3
shot stopped
echo "crash screenshot: $points trail and sign pixels"
# A +1 Point sign came up for the player who did not crash.
convert "$out/crashed.png" -crop "$((WIDTH))x40+0+0" +repage "$out/signs.png"
signs=$(( $(count signs '#ff0000') + $(count signs '#00ff00') ))
[ "$signs" -gt 150 ] || fail "no +1 Point sign after the crash ($signs pixels)"
echo "ok"
