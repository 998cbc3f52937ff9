#!/usr/bin/env bash
# A first start as a new user meets it, in a real X server with a window
# manager: no settings file yet. The first-start message and the MIDI question
# come up while the splash (which stays on top) is still shown: each must show
# above the splash, hold the keyboard, and be answered with a mouse click.
#   first_start_smoke.sh path/to/zorvell output-folder
source "$(dirname "$0")/smoke_session.sh"

openbox >"$out/openbox.log" 2>&1 &
wm=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
eventually wm_running || fail "openbox did not start"

cd "$out"
"$program" >"$out/program.log" 2>&1 &
pid=$!
trap 'kill "$pid" "$wm" 2>/dev/null || true' EXIT

hex() { printf '0x%x' "$1"; }
window_type() { xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null || true; }
# The shown window of the given type (_NET_WM_WINDOW_TYPE_...), as a decimal id.
shown_of_type() {
  local w
  for w in $(xdotool search --onlyvisible --name '.*' 2>/dev/null | sort -u); do
    window_type "$w" | grep -q "_NET_WM_WINDOW_TYPE_$1" && { echo "$w"; return 0; }
  done
  return 1
}
# Position of a window in the window manager's stacking order (bottom first).
stacking_place() {
  xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | tr ' ' '\n' | grep -n -x "$(hex "$1")" | cut -d: -f1
}
active() { xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}'; }
is_active() { [ "$(active)" = "$(hex "$1")" ]; }

# The box of the step: above the splash, active, and showing its face on the
# screen. Sets box, X, Y, WIDTH, HEIGHT.
check_box() {
  local step=$1 splash
  eventually shown_of_type DIALOG >/dev/null || fail "$step: no box came up"
  box=$(shown_of_type DIALOG)
  [ "$(xdotool getwindowname "$box")" = "Zorvell99" ] || fail "$step: the box is called '$(xdotool getwindowname "$box")'"
  splash=$(shown_of_type SPLASH) || fail "$step: the splash is gone already, nothing to be covered by"
  eventually is_active "$box" || fail "$step: the box does not hold the keyboard (active: $(active))"
  [ "$(stacking_place "$box")" -gt "$(stacking_place "$splash")" ] || fail "$step: the box lies under the splash"
  # xwininfo tells where the window is on the screen, inside its frame.
  local info
  info=$(xwininfo -id "$box")
  X=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  Y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  WIDTH=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
  HEIGHT=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
  import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$out/$step.png"
  # What the screen shows there is the box (its light face), not the splash (black and its picture).
  local light
  light=$(convert "$out/$step.png" -colorspace gray -threshold 85% -format '%[fx:int(100*mean)]' info:)
  [ "$light" -ge 60 ] || fail "$step: the screen shows only ${light}% of a box face where the box is"
  echo "$step: box $WIDTH x $HEIGHT at $X,$Y, ${light}% light, above the splash, active"
}

# The buttons of the box on the screen: the dark-framed light faces along its
# bottom (the face inside each frame is one region). Prints
# "x y" (screen centre) for each, left to right.
buttons() {
  local shot=$1
  local band_top=$(( HEIGHT - 60 ))
  convert "$out/$shot.png" -crop "${WIDTH}x60+0+$band_top" +repage -colorspace gray -threshold 86% -negate \
    -define connected-components:verbose=true -define connected-components:area-threshold=400 \
    -connected-components 8 null: 2>/dev/null |
    awk -v ox="$X" -v oy="$((Y + band_top))" -v maxw="$WIDTH" '
      NR > 1 {
        split($2, g, /[x+]/); w = g[1]; h = g[2]; x = g[3]; y = g[4]
        if (w >= 40 && w < maxw / 2 && h >= 18 && h <= 50) print ox + x + int(w / 2), oy + y + int(h / 2), x
      }' | sort -n -k3 | awk '{print $1, $2}'
}

check_box first
read -r bx by < <(buttons first) || fail "first: no button found on the box"
xdotool mousemove "$bx" "$by" click 1
box_gone() { ! xdotool search --onlyvisible --name '.*' 2>/dev/null | grep -qx "$1"; }
eventually box_gone "$box" || fail "first: the click did not close the box"
first=$box

check_box midi
[ "$box" != "$first" ] || fail "midi: the first box is still there"
mapfile -t found < <(buttons midi)
[ "${#found[@]}" -eq 2 ] || fail "midi: ${#found[@]} buttons found on the question, not Ja and Nej"
# "Nej" is not the default answer, so Music=0 at exit shows that the click
# answered. The buttons are Ja then Nej, as Qt lays them out here.
read -r bx by <<<"${found[1]}"
xdotool mousemove "$bx" "$by" click 1

eventually xdotool search --onlyvisible --name '^ Zorvell99 - av ' >/dev/null || fail "no game window after the questions"
game=$(xdotool search --onlyvisible --name '^ Zorvell99 - av ' | head -n1)
xdotool windowactivate --sync "$game" key F9
eventually bash -c "! kill -0 $pid 2>/dev/null" || fail "F9 did not end the game"
grep -q '^Music=0' "$XDG_CONFIG_HOME/ZORVELL.INI" || fail "the click on Nej did not answer the MIDI question: $(grep Music "$XDG_CONFIG_HOME/ZORVELL.INI")"
grep -q '^Firsttime=0' "$XDG_CONFIG_HOME/ZORVELL.INI" || fail "no settings written at exit"
echo "ok"
