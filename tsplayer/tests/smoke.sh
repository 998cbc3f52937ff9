#!/usr/bin/env bash
# Uses Quorana as a new user would, in a real X server: opens the demo lesson
# from the command line, double-clicks a time stamp and watches the played
# time count, marks a time into the notes, steps back, saves, answers the
# question on closing, and opens the description and about windows.
#   smoke.sh path/to/quorana demo-folder output-folder
set -euo pipefail
program=$(realpath "$1")
demo=$(realpath "$2")
out=$(realpath -m "$3")
mkdir -p "$out"
rm -rf "$out"/*.png "$out"/*.log "$out"/lesson

if [ -z "${QUORANA_SMOKE_INNER:-}" ]; then
  export QUORANA_SMOKE_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

fail() { echo "FAIL: $*" >&2; exit 1; }

export SDL_AUDIODRIVER=dummy
# A copy of the lesson, so saving leaves the built one alone; started from
# another folder, so the relative link must be found beside the notes.
mkdir -p "$out/lesson" "$out/elsewhere"
cp "$demo/lektion.txt" "$demo/lektion.wav" "$out/lesson/"
notes="$out/lesson/lektion.txt"
cd "$out/elsewhere"
"$program" "/f=$notes" "/P=00:00:40" >"$out/program.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$notes - Quorana\$" | head -n1) \
  || fail "the lesson did not open: $(xdotool search --name Quorana getwindowname %@ 2>/dev/null)"
sleep 0.5
xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window at $X,$Y size ${WIDTH}x$HEIGHT"

shot() { import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$out/$1.png"; }
# Pixels darker than mid-grey: text drawn in a window shot.
dark() { convert "$out/$1.png" -colorspace gray -threshold 50% -negate -format '%[fx:int(mean*w*h+0.5)]' info:; }
pixel() { convert "$out/$1.png" -format "%[hex:p{$2,$3}]" info:; }
# Pixels of a region that differ between two screenshots.
differ() { compare -metric AE -crop "$3" "$out/$1.png" "$out/$2.png" null: 2>&1 || true; }
title() { xdotool getwindowname "$window"; }
# Opens a menu by its access letter and picks an entry by its own.
menu() { xdotool key "alt+$1"; sleep 0.4; xdotool key "$2"; sleep 0.3; }
# A box or side window by its exact caption.
wait_window() { timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -n1; }

# Where things are, in window coordinates (client area under the menu bar).
# The menu bar's height, as Qt draws it with the window's font.
menu=${QUORANA_MENU_HEIGHT:-18}
played="79x17+386+$(( menu + 12 ))"          # edtPlayTime's inside
line_y() { echo $(( menu + 41 + 4 + $1 * LINE + LINE / 2 )); }
LINE=${QUORANA_LINE_HEIGHT:-13}

# /P= started playback at 40 s: the played time counts on its own.
sleep 1.5
shot playing1
sleep 2.2
shot playing2
[ "$(differ playing1 playing2 "$played")" -gt 20 ] || fail "the played time does not count after /P="
[ "$(pixel playing2 20 $(( menu + 60 )))" = FFFFFF ] || fail "the notes are not on white"

# Double-click the stamp 00:00:10 (the eighth line) and watch it count.
xdotool mousemove --window "$window" 30 "$(line_y 7)" click --repeat 2 --delay 80 1
sleep 1.5
shot stamp1
sleep 2.2
shot stamp2
[ "$(differ stamp1 stamp2 "$played")" -gt 20 ] || fail "the played time does not count after a double-click"

# Mark the time at the end of the notes: playback pauses, the time goes in.
xdotool key ctrl+End Return
xdotool key alt+m
sleep 2.2
shot paused1
sleep 1.2
shot paused2
[ "$(differ paused1 paused2 "$played")" -eq 0 ] || fail "the mark command did not pause"

# Back ten seconds from about 13 s plays from about 3 s.
xdotool key alt+b
sleep 1.5
shot back

# Save with the menu and check the file on disk.
menu a s
sleep 0.5
[ "$(title)" = "$notes - Quorana" ] || fail "caption after saving is '$(title)'"
printf 'saved notes:\n'; iconv -f WINDOWS-1252 -t UTF-8 "$notes" | tr -d '\r' | tail -n 3
tr -d '\r' < "$notes" | tail -n 1 | grep -qE '^00:00:1[0-9] - $' || fail "the marked time is not at the end of the saved notes"
[ "$(grep -c $'\r$' "$notes")" -eq "$(( $(wc -l < "$notes") ))" ] || fail "not every line ends in CR LF"
head -c 21 "$notes" | grep -aq $'^LJUDFIL=lektion.wav\r$' || fail "the link line changed"

# An unsaved change makes closing ask; "Nej" keeps the window.
xdotool key ctrl+End
xdotool type --delay 30 "hej"
menu a x
box=$(wait_window Quorana) || fail "no question on closing with unsaved notes"
shot question
sleep 0.3; xdotool key alt+n
sleep 0.5
xdotool search --onlyvisible --name "^$notes - Quorana\$" >/dev/null || fail "the window closed after Nej"

# The description window and the about box.
xdotool windowfocus --sync "$window"
menu h b
info=$(wait_window "Quorana v.1.0 1999-04-29/QV") || fail "no description window"
sleep 0.3
import -window "$info" "$out/description.png"
[ "$(dark description)" -gt 3000 ] || fail "the description window shows no text"
xdotool windowfocus --sync "$window"
menu h o
about=$(wait_window About) || fail "no about box"
sleep 0.3
import -window "$about" "$out/about.png"
[ "$(dark about)" -gt 800 ] || fail "the about box shows no text"
xdotool key Return
sleep 0.3
! xdotool search --onlyvisible --name '^About$' >/dev/null || fail "Enter did not close the about box"

# Leave without saving: "Ja" ends the program.
xdotool windowfocus --sync "$window"
menu a x
box=$(wait_window Quorana) || fail "no question on the second close"
sleep 0.3; xdotool key alt+j
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$pid" 2>/dev/null || fail "the program did not end after Ja"
trap - EXIT
echo "ok"
