#!/usr/bin/env bash
# Makes the Debian package in build-deb/: the four programs for /usr, the
# games in Debian's games layout (/usr/games, /usr/share/games), no tests.
#   scripts/make-deb.sh        then: sudo apt install ./build-deb/fyra-svenska-program_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's build flags, hardening in full: fortified functions, read-only
# relocations resolved at start (relro, bindnow), stack protection. CMake
# reads no CPPFLAGS, so the preprocessor's go with the compiler's.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
bash scripts/build.sh --dir build-deb -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_INSTALL_PREFIX=/usr -DSUITE_INSTALL_LAYOUT=debian-games -DBUILD_TESTING=OFF -DSUITE_BENCHMARKS=OFF
(cd build-deb && cpack -G DEB)
ls build-deb/*.deb
