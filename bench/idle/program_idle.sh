#!/usr/bin/env bash
# CPU and wake-ups of each program sitting still after a sound has played, in
# a real X server: Zorvell after its start-up sounds (music off), Quorana with
# the demo lesson's recording played and then stopped with "Stopp",
# Rorovirivar and Pluppspel as started. Each program first gets a settling
# time (longer than the audio output's quiet spell of 2 s), then its threads'
# CPU time (utime + stime, clock ticks) and context switches are read from
# /proc over the measuring time. A wake-up is a context switch: a thread that
# ran. Prints one line per program, and which threads woke.
#   program_idle.sh build-folder [seconds=10] [settle=4]
# Without a DISPLAY it runs itself inside xvfb-run. The silent driver is used
# unless SDL_AUDIODRIVER is set.
set -euo pipefail
build=$(realpath "$1")
seconds=${2:-10}
settle=${3:-4}

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work"
mkdir -p "$XDG_CONFIG_HOME"
# A settled player: no first-start questions, sound on, music off.
printf '[Options]\r\nSound=1\r\nMusic=0\r\nMenuPop=1\r\n[Settings]\r\nFirsttime=0\r\n' > "$XDG_CONFIG_HOME/ZORVELL.INI"

# "ticks switches" summed over the process's threads.
sample() {
  local pid=$1 ticks=0 switches=0 task
  for task in /proc/"$pid"/task/*; do
    read -r -a stat < <(sed 's/.*) //' "$task/stat")
    ticks=$(( ticks + stat[11] + stat[12] ))
    switches=$(( switches + $(awk '/ctxt_switches/ { s += $2 } END { print s }' "$task/status") ))
  done
  echo "$ticks $switches"
}

# "name:switches" of every thread.
per_thread() {
  local pid=$1 task
  for task in /proc/"$pid"/task/*; do
    echo "$(cat "$task/comm"):$(awk '/ctxt_switches/ { s += $2 } END { print s }' "$task/status")"
  done | sort
}

measure() {
  local name=$1 pid=$2
  sleep "$settle"
  local before after threads_before
  threads_before=$(per_thread "$pid")
  before=$(sample "$pid")
  sleep "$seconds"
  after=$(sample "$pid")
  read -r t0 s0 <<<"$before"
  read -r t1 s1 <<<"$after"
  local hz
  hz=$(getconf CLK_TCK)
  awk -v n="$name" -v t=$(( t1 - t0 )) -v s=$(( s1 - s0 )) -v sec="$seconds" -v hz="$hz" \
      -v th="$(ls /proc/"$pid"/task | wc -l)" 'BEGIN {
    printf "%-34s CPU %6.3f %% of a core, %6.1f wake-ups a second, %d threads\n",
           n, 100 * t / hz / sec, s / sec, th }'
  # Threads that woke, with how often.
  join -t: <(echo "$threads_before") <(per_thread "$pid") 2>/dev/null \
    | awk -F: -v sec="$seconds" '$3 > $2 { printf "    thread %-16s %.1f wake-ups a second\n", $1, ($3 - $2) / sec }'
}

stop() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

echo "audio driver: $SDL_AUDIODRIVER; settle ${settle} s, then measured over ${seconds} s"

cd "$work"
"$build/linegame/zorvell" >/dev/null 2>&1 &
pid=$!
measure "Zorvell (after its start sounds)" "$pid"
stop "$pid"

cp "$build/tsplayer/demo/"* "$work/"
"$build/tsplayer/quorana" "/F=$work/lektion.txt" "/P=00:00:01" >/dev/null 2>&1 &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name "Quorana" | head -n1)
sleep 2 # plays from 1 s
xdotool windowfocus --sync "$window" key alt+s # "&Stopp"
measure "Quorana (recording played, Stopp)" "$pid"
stop "$pid"

"$build/converter/rorovirivar" >/dev/null 2>&1 &
pid=$!
measure "Rorovirivar (as started)" "$pid"
stop "$pid"

"$build/clickgame/pluppspel" >/dev/null 2>&1 &
pid=$!
measure "Pluppspel (as started)" "$pid"
stop "$pid"
