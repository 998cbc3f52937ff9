#!/usr/bin/env bash
# Runs each fuzz target for a while and prints its executions and findings.
#   bash scripts/fuzz.sh [seconds per target, default 60] [target ...]
# Builds the targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/ (CMAKE_BUILD_PARALLEL_LEVEL sets
# the build's jobs). An input that breaks a target's property, crashes, leaks
# or hangs is kept in build-fuzz/findings/<target>/. Exits non-zero when a
# target finds something or does not build or run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
all_targets=(fuzz_time_stamps fuzz_notes_file fuzz_ini_file fuzz_midi_length fuzz_numbers)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

bash scripts/install-deps.sh --fuzz

flags="-g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ ! -f build-fuzz/CMakeCache.txt ]; then
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
    -DCMAKE_CXX_FLAGS="$flags" -DBUILD_TESTING=OFF -DSUITE_FUZZ=ON
fi
cmake --build build-fuzz --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target "${targets[@]}"

status=0
printf '%-18s %12s %9s\n' target executions findings
for t in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$t findings=build-fuzz/findings/$t
  # Findings are this run's: an earlier run's are gone once it is fixed.
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings"
  cp fuzz/corpus/"$t"/* "$corpus"/
  log=build-fuzz/$t.log
  result=0
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
    build-fuzz/fuzz/"$t" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1 || result=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  found=$(find "$findings" -type f | wc -l)
  printf '%-18s %12s %9s\n' "$t" "${runs:-?}" "$found"
  if [ "$result" -ne 0 ] || [ "$found" -gt 0 ] || [ -z "$runs" ]; then
    status=1
    echo "  $t failed (exit status $result): see $log and $findings/" >&2
  fi
done
exit $status
