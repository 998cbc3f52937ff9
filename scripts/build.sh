#!/usr/bin/env bash
# Configures and builds the suite: everything, or only the targets named.
#   scripts/build.sh [--dir FOLDER -DOPTION=VALUE...] [cmake --build arguments]
# Without --dir it builds a release with debug information into ./build
# (scripts/build.sh --target zorvell); with it, into FOLDER configured with
# the options given, which are applied again at every call.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build configure=()
if [ "${1:-}" = --dir ]; then
  dir=$2
  shift 2
  while [[ "${1:-}" == -D* ]]; do configure+=("$1"); shift; done
fi
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ ${#configure[@]} -gt 0 ]; then
  cmake -S . -B "$dir" "${generator[@]}" "${launcher[@]}" "${configure[@]}"
elif [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$dir" --parallel "$(nproc)" "$@"
