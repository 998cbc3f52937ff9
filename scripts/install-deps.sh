#!/usr/bin/env bash
# Installs every Debian package the four programs need to build, run and test.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config
  # windows, controls, pictures
  qt6-base-dev qt6-svg-dev libgl-dev
  fonts-dejavu-core fonts-liberation fonts-comic-neue
  # sound: mixer, MIDI soundfont, recording decoders
  libsdl2-dev libsdl2-mixer-dev libsndfile1-dev libmpg123-dev timgm6mb-soundfont
  # headless tests and smoke tests
  xvfb xauth xdotool x11-apps imagemagick
  # making the demo lesson's speech
  espeak-ng sox
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
