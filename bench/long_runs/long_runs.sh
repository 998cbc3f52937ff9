#!/usr/bin/env bash
# Long runs: prints memory (RSS, heap) and open descriptors over time while
#  1. Zorvell plays hundreds of matches (zorvell_long_run),
#  2. Quorana goes through many load, play, seek, mark and save cycles on WAV,
#     MP3 and MIDI (quorana_long_run),
#  3. the real Quorana program runs in an X server of its own for a while,
#     opened with /F= on the demo lesson, its stamps double-clicked with the
#     mouse and the notes saved through "Arkiv" > "Spara" (RSS and descriptors
#     read from /proc every few seconds), on DISPLAY or on an Xvfb of its own.
# A benchmark: it prints figures and fails nothing.
#   bench/long_runs/long_runs.sh [build-dir=build] [matches=300] [cycles=500] [seconds=120]
build=$(realpath "${1:-build}")
matches=${2:-300}
cycles=${3:-500}
seconds=${4:-120}
export SDL_AUDIODRIVER=dummy

echo "== Zorvell =="
QT_QPA_PLATFORM=offscreen "$build/bench/long_runs/zorvell_long_run" "$matches" 2>/dev/null
echo
echo "== Quorana, driven through its handlers =="
QT_QPA_PLATFORM=offscreen "$build/bench/long_runs/quorana_long_run" "$cycles" 2>/dev/null
echo

# On the X server in DISPLAY when there is one, else on one of its own.
if [ -z "${LONG_RUNS_INNER:-}" ] && ! xdotool getdisplaygeometry >/dev/null 2>&1; then
  if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
    echo "(no xvfb-run or xdotool: the real program is not run)"
    exit 0
  fi
  export LONG_RUNS_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$0" "$build" 0 0 "$seconds"
fi

echo "== Quorana, the real program under X for $seconds s =="
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
cp "$build/tsplayer/demo/lektion.txt" "$build/tsplayer/demo/lektion.wav" "$work/"
# Recovery copies of its own: killed at the end, it leaves one the user's
# next Quorana must not be offered.
export XDG_STATE_HOME="$work/state"
"$build/tsplayer/quorana" "/F=$work/lektion.txt" >"$work/quorana.log" 2>&1 &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name "Quorana" | head -n1)
if [ -z "$window" ]; then
  echo "the window did not appear"
  exit 0
fi
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
figures() {
  local rss fds threads
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
  threads=$(awk '/^Threads:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
  fds=$(ls "/proc/$pid/fd" 2>/dev/null | wc -l)
  printf "%8s %10s %10s %6s %8s\n" "$1" "$2" "$rss" "$fds" "$threads"
}
printf "%8s %10s %10s %6s %8s\n" "rounds" "seconds" "RSS kB" "fds" "threads"
start=$SECONDS
figures 0 0
rounds=0
next=5
# The demo lesson's six stamps are lines 7 to 12 of the notes, which start
# 127 pixels below the window's top left corner, a line 13 pixels high.
while (( SECONDS - start < seconds )) && kill -0 "$pid" 2>/dev/null; do
  xdotool mousemove $(( X + 28 )) $(( Y + 127 + 13 * (rounds % 6) )) click --repeat 2 --delay 80 1
  sleep 1
  xdotool key --window "$window" alt+a
  sleep 0.3
  xdotool key s
  sleep 0.5
  rounds=$(( rounds + 1 ))
  if (( SECONDS - start >= next )); then
    figures "$rounds" $(( SECONDS - start ))
    next=$(( next + 5 ))
  fi
done
figures "$rounds" $(( SECONDS - start ))
