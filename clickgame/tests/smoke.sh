#!/usr/bin/env bash
# Plays Pluppspel as a person would, in a real X server: waits for the
# window, presses Start, waits for a monster to come up, clicks it and
# checks from screenshots that the score line counted it.
#   smoke.sh path/to/pluppspel output-folder
set -euo pipefail
program=$(realpath "$1")
out=$2
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.log

if [ -z "${PLUPPSPEL_SMOKE_INNER:-}" ]; then
  export PLUPPSPEL_SMOKE_INNER=1
  exec bash "$(dirname "${BASH_SOURCE[0]}")/../../platform/testing/support/in_x_server.sh" bash "$0" "$@"
fi

export SDL_AUDIODRIVER=dummy
source "$(dirname "$0")/../../platform/testing/support/smoke_support.sh"
"$program" >"$out/program.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

window=$(wait_window '^spel$') || fail "no window called spel"
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window $window at $X,$Y size ${WIDTH}x$HEIGHT"
[ "$WIDTH" -eq 529 ] && [ "$HEIGHT" -eq 457 ] || fail "client area is ${WIDTH}x$HEIGHT, not 529x457"

shot() { import -window root "$out/$1.png"; }
# "r g b" of a client-area point in a screenshot.
rgb() {
  local x=$(($2 + X)) y=$(($3 + Y))
  convert "$out/$1.png" -format "%[fx:int(255*p{$x,$y}.r+0.5)] %[fx:int(255*p{$x,$y}.g+0.5)] %[fx:int(255*p{$x,$y}.b+0.5)]" info:
}
# Several points of one screenshot at once: "x,y x,y ..." -> one "r g b" per line.
rgbs() {
  local file=$1 fmt="" x y
  shift
  for p in "$@"; do
    x=$((${p%,*} + X)); y=$((${p#*,} + Y))
    fmt+="%[fx:int(255*p{$x,$y}.r+0.5)] %[fx:int(255*p{$x,$y}.g+0.5)] %[fx:int(255*p{$x,$y}.b+0.5)]\n"
  done
  convert "$out/$file.png" -format "$fmt" info:
}
near() { # two "r g b" within 24 on each channel
  local a=($1) b=($2) i
  for i in 0 1 2; do
    local d=$((a[i] - b[i])); d=${d#-}
    [ "$d" -le 24 ] || return 1
  done
}
orange() { local c=($1); [ "${c[0]}" -ge 200 ] && [ "${c[1]}" -ge 80 ] && [ "${c[1]}" -le 200 ] && [ "${c[2]}" -le 120 ]; }
yellowIn() { # does the client rectangle x,y,w,h of a screenshot hold yellow text?
  local n
  n=$(convert "$out/$1.png" -crop "$4x$5+$(($2 + X))+$(($3 + Y))" +repage \
      -fx '(r>0.75 && g>0.75 && b<0.4) ? 1 : 0' -format '%[fx:int(mean*w*h+0.5)]' info:)
  [ "$n" -gt 10 ]
}
scoreLine() { convert "$out/$1.png" -crop "170x26+$((166 + X))+$((134 + Y))" +repage "$out/$1-score.png"; }

# Waiting: the cabinet, no monster, empty panels.
painted() { shot waiting; orange "$(rgb waiting 30 395)"; }
eventually painted || fail "cabinet front is not orange: $(rgb waiting 30 395)"
orange "$(rgb waiting 120 250)" || fail "table top is not orange: $(rgb waiting 120 250)"
[ "$(rgb waiting 200 60)" = "0 0 0" ] || fail "top panel is not black"
yellowIn waiting 64 34 406 52 && fail "top panel shows text before Start"
# The four heads of the monsters, client coordinates.
heads=(76,248 196,208 316,248 424,200)
mapfile -t empty < <(rgbs waiting "${heads[@]}")

xdotool mousemove $((X + 464)) $((Y + 356)) click 1
started() { shot started; yellowIn started 64 34 406 52 && yellowIn started 150 124 196 40; }
eventually started || fail "no instruction or no score line after Start"
scoreLine started

# A hit shows in the score line; a monster that went down before the click
# came through is no hit, and the next one is tried.
counted() {
  shot clicked
  scoreLine clicked
  ! compare -metric AE "$out/started-score.png" "$out/clicked-score.png" null: 2>/dev/null
}
hit=""
deadline=$((SECONDS + 2 * patience))
while [ -z "$hit" ] && [ $SECONDS -lt $deadline ]; do
  shot probe
  mapfile -t now < <(rgbs probe "${heads[@]}")
  for i in 0 1 2 3; do
    if ! near "${now[i]}" "${empty[i]}"; then
      p=${heads[i]}
      xdotool mousemove $((X + ${p%,*})) $((Y + ${p#*,})) click 1
      # A few seconds for the count, then the next monster: a hit that came
      # through later still shows against the score line at Start.
      look_until=$((SECONDS + 3))
      while [ -z "$hit" ] && [ $SECONDS -lt $look_until ]; do
        if counted; then
          hit="monster $((i + 1))"
          cp "$out/probe.png" "$out/monster.png"
        fi
      done
      break
    fi
  done
done
[ -n "$hit" ] || fail "no monster could be hit within $((2 * patience)) s"
echo "hit $hit"
yellowIn clicked 150 124 196 40 || fail "score line gone after a hit"
# Start stays disabled: its face no longer matches the enabled one.
convert "$out/waiting.png" -crop "81x25+$((424 + X))+$((344 + Y))" +repage "$out/start-enabled.png"
convert "$out/clicked.png" -crop "81x25+$((424 + X))+$((344 + Y))" +repage "$out/start-now.png"
compare -metric AE "$out/start-enabled.png" "$out/start-now.png" null: 2>/dev/null && fail "Start still looks enabled"
kill -0 "$pid" || fail "the program died"
echo "PASS"
