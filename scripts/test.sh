#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test (headless).
#   bash scripts/test.sh                 the suite, in build/
#   bash scripts/test.sh --sanitizers    the same suite built with AddressSanitizer
#                                        and UndefinedBehaviorSanitizer, in build-sanitizers/
# Further arguments go to ctest (for example -R quorana).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
if [ "${1:-}" = --sanitizers ]; then
  shift
  # -O1 without debug info: the sanitizers need no more, and CI builds it twice as fast.
  flags="-O1 -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
  bash scripts/build.sh --dir build-sanitizers -DCMAKE_BUILD_TYPE=None -DSUITE_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
  export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitizer-system-leaks.supp:print_suppressions=0"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # The sanitizer's dlopen stands between the program and the loader, which then
  # looks in the sanitizer library's run path instead of the program's: name
  # the folder of the sound system, which programs open when they first sound.
  export LD_LIBRARY_PATH="$PWD/build-sanitizers/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
  cd build-sanitizers
else
  # A tree first built by the run command was configured before the test
  # tools were there: configured again, it finds them and adds their tests.
  if [ -f build/CMakeCache.txt ]; then cmake -S . -B build >/dev/null; fi
  bash scripts/build.sh
  cd build
fi
ctest --output-on-failure --parallel 2 "$@"
