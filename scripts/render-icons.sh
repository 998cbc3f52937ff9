#!/usr/bin/env bash
# Renders a program's SVG icon as PNG at the desktop's icon sizes:
#   scripts/render-icons.sh [--check] ICON.svg ICONS_DIR APP_ID
# writes ICONS_DIR/hicolor/NxN/apps/APP_ID.png; with --check, writes nothing
# and fails when a rendering is missing, of the wrong size or out of date.
set -euo pipefail
check=false
if [ "${1:-}" = --check ]; then check=true; shift; fi
[ $# -eq 3 ] || { echo "usage: $0 [--check] ICON.svg ICONS_DIR APP_ID" >&2; exit 2; }
svg=$1 dir=$2 id=$3
sizes=(16 22 24 32 48 64 128 256)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for size in "${sizes[@]}"; do
  png="$dir/hicolor/${size}x${size}/apps/$id.png"
  rsvg-convert --width "$size" --height "$size" --keep-aspect-ratio --format png "$svg" -o "$scratch/$size.png"
  if ! $check; then
    mkdir -p "$(dirname "$png")"
    cp "$scratch/$size.png" "$png"
    continue
  fi
  if [ ! -f "$png" ]; then
    echo "missing: $png" >&2; status=1; continue
  fi
  got=$(identify -format '%wx%h' "$png")
  if [ "$got" != "${size}x${size}" ]; then
    echo "$png is $got, not ${size}x${size}" >&2; status=1; continue
  fi
  # A few pixels may differ between renderer versions; a changed picture differs in many.
  differing=$(compare -metric AE -fuzz 10% "$png" "$scratch/$size.png" null: 2>&1 || true)
  if [ "${differing%% *}" -gt $((size * size / 50)) ]; then
    echo "$png differs from $svg in $differing pixels: run scripts/render-icons.sh" >&2; status=1
  fi
done
exit $status
