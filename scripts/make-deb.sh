#!/usr/bin/env bash
# Makes the Debian package in build-deb/: the four programs for /usr, the
# games in Debian's games layout (/usr/games, /usr/share/games), no tests.
#   scripts/make-deb.sh        then: sudo apt install ./build-deb/fyra-svenska-program_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh --dir build-deb -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_INSTALL_PREFIX=/usr -DSUITE_INSTALL_LAYOUT=debian-games -DBUILD_TESTING=OFF -DSUITE_BENCHMARKS=OFF
(cd build-deb && cpack -G DEB)
ls build-deb/*.deb
