#!/usr/bin/env bash
# The run command on a machine without a desktop (a server, an ssh session)
# says so in words, and that the tests need none, before it installs or
# builds anything; it must not end in Qt's abort after a long build.
#   run_without_display_test.sh <source dir>
set -euo pipefail
source_dir=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

for program in zorvell quorana; do
  rc=0
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM bash "$source_dir/scripts/run.sh" "$program" 2>&1) || rc=$?
  echo "$out"
  [ "$rc" -eq 1 ] || fail "$program: exit code $rc, not 1"
  [[ "$out" == *"behöver ett grafiskt skrivbord"* ]] || fail "$program: does not say it needs a desktop"
  [[ "$out" == *"bash scripts/test.sh"* ]] || fail "$program: does not name the test command"
  # Nothing was installed or built on the way.
  [[ "$out" != *apt-get* && "$out" != *Building* && "$out" != *ninja* ]] || fail "$program: went on to install or build"
done
# A platform needing no desktop is let through (it goes on to install and
# build, which this test does not wait for): only the check is run here.
check=$(sed -n '/^if \[ -z "${DISPLAY/,/^fi$/p' "$source_dir/scripts/run.sh")
[ -n "$check" ] || fail "the desktop check is not where this test looks for it"
program=zorvell
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen bash -c "program=zorvell; $check" || fail "offscreen was refused"
echo "run command without a desktop: explained"
