#!/usr/bin/env bash
# Installs the Debian packages the four programs need.
#   install-deps.sh          building, running and testing (the test command, the .deb)
#   install-deps.sh --run    only building and running (the run command)
#   install-deps.sh --fuzz   all of the first, and the fuzz targets' compiler
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

# What building the programs and running them needs: nothing more, as the
# run command installs these on a newcomer's machine.
run_packages=(
  # build
  build-essential cmake ninja-build pkg-config
  # windows, controls, pictures
  qt6-base-dev qt6-svg-dev libgl-dev qt6-translations-l10n
  # lrelease and its CMake support, for our own Swedish Qt texts
  qt6-tools-dev qt6-l10n-tools
  fonts-dejavu-core fonts-liberation fonts-comic-neue
  # sound: mixer, MIDI soundfont, recording decoders
  libsdl2-dev libsdl2-mixer-dev libsndfile1-dev libmpg123-dev libinstpatch-dev timgm6mb-soundfont
  # every other recording (AAC, video sound tracks, WMA, AMR), in a plug-in
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
  # playing a recording slower at the same pitch, and at the output's rate
  libsoundtouch-dev libsoxr-dev
  # making the demo lesson's speech (built with Quorana)
  espeak-ng sox
)

# What only the tests (and making the .deb) add.
test_packages=(
  # headless tests and smoke tests
  xvfb xauth xdotool x11-apps x11-utils imagemagick xclip
  # a window manager, for the first-start smoke test (boxes above the splash)
  openbox
  # a Wayland compositor and Qt's Wayland plugin, for the programs under Wayland
  weston qt6-wayland
  # a session bus for the media-key tests
  dbus-daemon dbus-bin dbus-session-bus-common
  # the accessibility bus and a client of it, for the screen reader tests
  at-spi2-core gir1.2-atspi-2.0 python3-gi
  # a desktop's sound server for the sound tests, and what records its null sink
  pipewire wireplumber pipewire-pulse pulseaudio-utils
  # checking the desktop entries, metainfo and icons; making the .deb
  desktop-file-utils appstream librsvg2-bin file
  # making and decoding the test recordings in the formats FFmpeg reads
  ffmpeg
  # regional settings with a decimal comma, for trying the converter
  locales
)

# The fuzz targets (scripts/fuzz.sh) need clang and its sanitizer runtimes.
fuzz_packages=(clang libclang-rt-14-dev)

case "${1:-}" in
  --run) packages=("${run_packages[@]}") ;;
  --fuzz) packages=("${run_packages[@]}" "${test_packages[@]}" "${fuzz_packages[@]}") ;;
  '') packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: install-deps.sh [--run | --fuzz]" >&2; exit 2 ;;
esac

# A fresh Debian installed with a root password has no sudo; su asks for it.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    su root -c "$(printf '%q ' "$@")"
  fi
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  as_root apt-get update
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The Swedish regional settings (decimal comma), generated once for the tests.
[ "${1:-}" = --run ] && exit 0
if ! locale -a 2>/dev/null | grep -qi '^sv_SE\.utf-\?8$'; then
  if ! grep -q '^sv_SE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'sv_SE.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  fi
  as_root locale-gen
fi
