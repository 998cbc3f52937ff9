#!/usr/bin/env bash
# Building one program alone (as scripts/run.sh does) must build the sound
# system's library too: the program opens it when it first sounds, so no link
# step asks for it. Reads the build graph; needs the Ninja generator.
#   program_builds_sound_system_test.sh <build dir> <library file name> <program target>...
set -euo pipefail
build=$1 library=$2
shift 2
if [ ! -f "$build/build.ninja" ]; then
  echo "skipped: the build graph is only read from a Ninja build"
  exit 77
fi
failures=0
for target in "$@"; do
  # Read whole first: grep -q leaving early would break ninja's pipe.
  commands=$(ninja -C "$build" -t commands "$target")
  if grep -q -- "-o [^ ]*/$library\b" <<<"$commands"; then
    echo "ok: building $target builds $library"
  else
    echo "FAIL: building $target alone leaves $library unbuilt"
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))
