#!/usr/bin/env bash
# Installs the build into a scratch folder and checks that each program that
# sounds finds the sound system's library through its own run path, as the
# loader will when the first player opens.
#   sound_system_install_test.sh <build dir> <library file name> <program>...
set -euo pipefail
build=$1 library=$2
shift 2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage" >/dev/null
failures=0
for program in "$@"; do
  installed=$(find "$stage" -type f -name "$program" -perm -u+x | head -1)
  if [ -z "$installed" ]; then
    echo "$program: not installed"; failures=$((failures + 1)); continue
  fi
  runpath=$(readelf -d "$installed" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
  found=
  IFS=: read -ra folders <<<"$runpath"
  for folder in "${folders[@]}"; do
    folder=${folder//\$ORIGIN/$(dirname "$installed")}
    case $folder in "$stage"/*) [ -f "$folder/$library" ] && found=$folder ;; esac
  done
  if [ -z "$found" ]; then
    echo "$program: $library not found through its run path '$runpath'"; failures=$((failures + 1))
  else
    echo "$program: ${found#"$stage"/}/$library"
  fi
done
[ "$failures" -eq 0 ]
