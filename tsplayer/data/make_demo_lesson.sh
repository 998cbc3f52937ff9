#!/usr/bin/env bash
# Builds the demo lesson: each line of the speech text spoken by the Swedish
# synthesis voice and padded to a ten-second slot, so the stamps in the notes
# (00:00:00, 00:00:10, ...) start each passage; the notes written as the
# program keeps them (Windows-1252, CR LF).
#   make_demo_lesson.sh <speech text> <notes source> <output folder>
set -euo pipefail
speech="$1" notes="$2" out="$3"
slot=10
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

parts=()
n=0
while IFS= read -r line || [ -n "$line" ]; do
  [ -n "$line" ] || continue
  n=$((n + 1))
  espeak-ng -v sv -s 150 -w "$work/raw$n.wav" "$line"
  # Half a second of lead-in, then silence up to the slot's end.
  sox -V1 "$work/raw$n.wav" -r 44100 -c 1 -b 16 "$work/part$n.wav" pad 0.5 "$slot" trim 0 "$slot"
  parts+=("$work/part$n.wav")
done < "$speech"

sox -V1 "${parts[@]}" "$work/lektion.wav"
mv "$work/lektion.wav" "$out/lektion.wav"
iconv -f UTF-8 -t WINDOWS-1252 "$notes" | sed 's/$/\r/' > "$work/lektion.txt"
# No line break after the last line, as the program writes its files.
head -c -2 "$work/lektion.txt" > "$out/lektion.txt"
