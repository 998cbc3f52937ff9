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
  exec bash "$(dirname "${BASH_SOURCE[0]}")/../../platform/testing/support/in_x_server.sh" bash "$0" "$@"
fi

fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/../../platform/testing/support/smoke_support.sh"

export SDL_AUDIODRIVER=dummy
# Recovery copies of its own: none of an earlier run, none of the user's.
export XDG_STATE_HOME="$out/state"
rm -rf "$XDG_STATE_HOME"
# A copy of the lesson, so saving leaves the built one alone; started from
# another folder, so the relative link must be found beside the notes.
mkdir -p "$out/lesson" "$out/elsewhere"
cp "$demo/lektion.txt" "$demo/lektion.wav" "$out/lesson/"
notes="$out/lesson/lektion.txt"
cd "$out/elsewhere"
"$program" "/f=$notes" "/P=00:00:40" >"$out/program.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=$(wait_window "^$notes - Quorana\$") \
  || fail "the lesson did not open: $(xdotool search --name Quorana getwindowname %@ 2>/dev/null)"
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
menu() { open_menu "$pid" xdotool key "alt+$1" || fail "Alt+$1 opened no menu"; xdotool key "$2"; }
# A box or side window by its exact caption.
wait_caption() { wait_window "^$1\$"; }
# The played time shown changes: shoots $1 and compares it with $2.
counts_on() { shot "$1"; [ "$(differ "$2" "$1" "$played")" -gt 20 ]; }
# The played time holds still: two shots a second apart show the same.
holds_still() { shot "$1"; sleep 1; shot "$2"; [ "$(differ "$1" "$2" "$played")" -eq 0 ]; }

# Where things are, in window coordinates (client area under the menu bar).
# The menu bar's height, as Qt draws it with the window's font.
menu=${QUORANA_MENU_HEIGHT:-18}
played="79x17+386+$(( menu + 12 ))"          # edtPlayTime's inside
line_y() { echo $(( menu + 41 + 4 + $1 * LINE + LINE / 2 )); }
LINE=${QUORANA_LINE_HEIGHT:-13}

# /P= started playback at 40 s: the played time counts on its own.
shot playing1
eventually counts_on playing2 playing1 || fail "the played time does not count after /P="
[ "$(pixel playing2 20 $(( menu + 60 )))" = FFFFFF ] || fail "the notes are not on white"

# Double-click the stamp 00:00:10 (the eighth line) and watch it count.
xdotool mousemove --window "$window" 30 "$(line_y 7)" click --repeat 2 --delay 80 1
shot stamp1
eventually counts_on stamp2 stamp1 || fail "the played time does not count after a double-click"

# Mark the time at the end of the notes: playback pauses, the time goes in.
xdotool key ctrl+End Return
xdotool key alt+m
eventually holds_still paused1 paused2 || fail "the mark command did not pause"

# Back ten seconds from about 13 s plays from about 3 s.
xdotool key alt+b
shot back

# Save with the menu and check the file on disk: the caption stays the same,
# so the file itself tells when the save is done. The mark was made some
# seconds after the stamp 00:00:10, however slowly the machine went.
marked_on_disk() { local last; last=$(tr -d '\r' < "$notes" | tail -n 1); [[ "$last" =~ ^00:00:[1-5][0-9]\ -\ $ ]]; }
menu a s
eventually marked_on_disk || fail "the marked time is not at the end of the saved notes: $(tail -c 40 "$notes")"
[ "$(title)" = "$notes - Quorana" ] || fail "caption after saving is '$(title)'"
printf 'saved notes:\n'; iconv -f WINDOWS-1252 -t UTF-8 "$notes" | tr -d '\r' | tail -n 3
[ "$(grep -c $'\r$' "$notes")" -eq "$(( $(wc -l < "$notes") ))" ] || fail "not every line ends in CR LF"
head -c 21 "$notes" | grep -aq $'^LJUDFIL=lektion.wav\r$' || fail "the link line changed"

# A right-click in the notes opens their menu in Swedish: "&Kopiera" answers
# to K (the English menu has no K) and copies what is marked.
xdotool key ctrl+a
open_menu "$pid" xdotool mousemove --window "$window" 30 "$(line_y 3)" click 3 \
  || fail "a right-click in the notes opened no menu"
xdotool key k
copied_notes() { local got; got=$(xclip -o -selection clipboard 2>/dev/null) || return 1; [[ "$got" == LJUDFIL=lektion.wav* ]]; }
eventually copied_notes || fail "K in the notes' menu did not copy them"
eventually no_menu_shown "$pid" || fail "the notes' menu stayed open"
# The keys reach the notes again after a click into them.
xdotool mousemove --window "$window" 300 300 click 1
echo "the notes' menu is Swedish"

# An unsaved change makes closing ask; "Nej" keeps the window.
xdotool key ctrl+End
xdotool type --delay 30 "hej"
menu a x
box=$(wait_caption Quorana) || fail "no question on closing with unsaved notes"
shot question
xdotool key alt+n
box_gone() { ! xdotool search --onlyvisible --name '^Quorana$' >/dev/null; }
eventually box_gone || fail "Alt+N left the question open"
xdotool search --onlyvisible --name "^$notes - Quorana\$" >/dev/null || fail "the window closed after Nej"

# The description window and the about box.
xdotool windowfocus --sync "$window"
menu h b
info=$(wait_caption "Quorana v.1.0 1999-04-29/QV") || fail "no description window"
text_shown() { import -window "$1" "$out/$2.png" && [ "$(dark "$2")" -gt "$3" ]; }
eventually text_shown "$info" description 3000 || fail "the description window shows no text"
xdotool windowfocus --sync "$window"
menu h o
about=$(wait_caption About) || fail "no about box"
eventually text_shown "$about" about 800 || fail "the about box shows no text"
xdotool key Return
about_gone() { ! xdotool search --onlyvisible --name '^About$' >/dev/null; }
eventually about_gone || fail "Enter did not close the about box"

# Leave without saving: "Ja" ends the program.
xdotool windowfocus --sync "$window"
menu a x
box=$(wait_caption Quorana) || fail "no question on the second close"
xdotool key alt+j
ended() { ! kill -0 "$pid" 2>/dev/null; }
eventually ended || fail "the program did not end after Ja"
trap - EXIT
echo "ok"
