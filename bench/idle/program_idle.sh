#!/usr/bin/env bash
# CPU and wake-ups of each program sitting still after a sound has played, in
# a real X server: Zorvell after its start-up sounds (music off), Quorana with
# the demo lesson's recording played and then stopped with "Stopp",
# Rorovirivar and Pluppspel as started; Zorvell once more with its window
# taken off the screen, as on another workspace. Each program first gets a
# settling time (longer than the audio output's quiet spell of a quarter
# second and the text carets' 10 s before they stop blinking), then its
# threads' CPU time (utime + stime, clock ticks) and context switches are
# read from /proc over the measuring time. A wake-up is a context switch: a
# thread that ran. Prints one line per program, and which threads woke.
#   program_idle.sh build-folder [seconds=10] [settle=12]
# Without a DISPLAY it runs itself inside xvfb-run. The silent driver is used
# unless SDL_AUDIODRIVER is set.
set -euo pipefail
build=$(realpath "$1")
seconds=${2:-10}
settle=${3:-12}

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$0" "$@"
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work"
mkdir -p "$XDG_CONFIG_HOME"
# A settled player: no first-start questions, sound on, music off.
printf '[Options]\r\nSound=1\r\nMusic=0\r\nMenuPop=1\r\n[Settings]\r\nFirsttime=0\r\n' > "$XDG_CONFIG_HOME/ZORVELL.INI"

# One line per thread: "tid name ticks switches" (ticks: utime + stime).
threads() {
  local pid=$1 task
  for task in /proc/"$pid"/task/*; do
    [ -r "$task/stat" ] || continue
    local stat
    stat=$(sed 's/.*) //' "$task/stat")
    read -r -a f <<<"$stat"
    printf '%s %s %d %d\n' "${task##*/}" "$(tr ' ' '_' <"$task/comm")" $(( f[11] + f[12] )) \
      "$(awk '/ctxt_switches/ { s += $2 } END { print s }' "$task/status")"
  done | sort
}

# The threads alive at both readings count; one that ended between them is
# named, as its last figures are gone.
measure() {
  local name=$1 pid=$2 before after
  sleep "$settle"
  before=$(threads "$pid")
  sleep "$seconds"
  after=$(threads "$pid")
  join <(echo "$before") <(echo "$after") | awk -v n="$name" -v sec="$seconds" -v hz="$(getconf CLK_TCK)" \
      -v alive="$(echo "$after" | wc -l)" -v ended="$(join -v1 <(echo "$before") <(echo "$after") | wc -l)" '
    { t += $6 - $3; s += $7 - $4; if ($7 > $4) woke[$2] += ($7 - $4) / sec }
    END {
      printf "%-34s CPU %6.3f %% of a core, %6.1f wake-ups a second, %d threads", n, 100 * t / hz / sec, s / sec, alive
      if (ended) printf " (%d ended while measured)", ended
      printf "\n"
      for (w in woke) printf "    thread %-16s %.1f wake-ups a second\n", w, woke[w]
    }'
}

stop() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

echo "audio driver: $SDL_AUDIODRIVER; settle ${settle} s, then measured over ${seconds} s"

cd "$work"
"$build/linegame/zorvell" >/dev/null 2>&1 &
pid=$!
measure "Zorvell (after its start sounds)" "$pid"
# As on another workspace: the window system takes the window off the screen.
window=$(timeout 20 xdotool search --sync --onlyvisible --name "Zorvell99" | head -n1)
xdotool windowunmap "$window"
settle=2 measure "Zorvell (window off the screen)" "$pid"
stop "$pid"

cp "$build/tsplayer/demo/"* "$work/"
"$build/tsplayer/quorana" "/F=$work/lektion.txt" "/P=00:00:01" >/dev/null 2>&1 &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name "Quorana" | head -n1)
sleep 2 # plays from 1 s
xdotool windowfocus --sync "$window" key alt+s # "&Stopp"
measure "Quorana (recording played, Stopp)" "$pid"
stop "$pid"

for program in converter/rorovirivar clickgame/pluppspel; do
  [ -x "$build/$program" ] || { echo "${program#*/}: not built"; continue; }
  "$build/$program" >/dev/null 2>&1 &
  pid=$!
  measure "${program#*/} (as started)" "$pid"
  stop "$pid"
done
