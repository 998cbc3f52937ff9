#!/usr/bin/env bash
# Makes the Debian package in build-deb/: the four programs for /usr, the
# games in Debian's games layout (/usr/games, /usr/share/games), no tests.
#   scripts/make-deb.sh        then: sudo apt install ./build-deb/fyra-svenska-program_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-deb "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_INSTALL_PREFIX=/usr -DSUITE_INSTALL_LAYOUT=debian-games -DBUILD_TESTING=OFF -DSUITE_BENCHMARKS=OFF
cmake --build build-deb --parallel "$(nproc)"
(cd build-deb && cpack -G DEB)
ls build-deb/*.deb
