#!/usr/bin/env bash
# The time-stamp core (time stamps, the notes file) has no windows: what links
# it alone links the layer's text and files parts (and the core beneath them)
# but no part with windows, nor Qt Widgets. Reads the link step of a test that
# links nothing else from the build graph; needs the Ninja generator.
#   time_stamp_core_parts_test.sh <build dir> <target linking only the time-stamp core>
set -euo pipefail
build=$1 target=$2
if [ ! -f "$build/build.ninja" ]; then
  echo "skipped: the build graph is only read from a Ninja build"
  exit 77
fi
# Read whole first: a pipe closed early would break ninja's.
commands=$(ninja -C "$build" -t commands "$target")
link=$(tail -n 1 <<<"$commands")
parts=$(grep -o 'libplatform_[a-z_]*\.a' <<<"$link" | sed 's/^libplatform_//; s/\.a$//' | sort -u | tr '\n' ' ')
echo "$target links the parts: $parts"
failures=0
for needed in text files; do
  if ! grep -qw "$needed" <<<"$parts"; then
    echo "FAIL: the $needed part is missing: is $target still the one to read?"; failures=$((failures + 1))
  fi
done
for part in $parts; do
  case $part in
    core|text|files) ;;
    *) echo "FAIL: links the $part part"; failures=$((failures + 1)) ;;
  esac
done
if grep -q 'Qt6Widgets' <<<"$link"; then
  echo "FAIL: links Qt Widgets"; failures=$((failures + 1))
fi
exit $((failures > 0))
