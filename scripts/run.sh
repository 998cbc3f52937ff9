#!/usr/bin/env bash
# Installs what is needed, builds one program (and only what it needs) and runs it:
#   scripts/run.sh [zorvell|quorana|rorovirivar|pluppspel] [arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
program="${1:-zorvell}"
[ $# -gt 0 ] && shift
case "$program" in
  zorvell) dir=linegame ;;
  quorana) dir=tsplayer ;;
  rorovirivar) dir=converter ;;
  pluppspel) dir=clickgame ;;
  *) echo "Okänt program: $program (zorvell, quorana, rorovirivar eller pluppspel)" >&2; exit 2 ;;
esac
# Said before anything is installed or built: without a desktop Qt would
# only abort after the build.
# (A platform of Qt's own choosing, such as offscreen or vnc, needs none.)
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [[ "${QT_QPA_PLATFORM:-xcb}" =~ ^(xcb|wayland) ]]; then
  cat >&2 <<EOF
${program^} är ett program med fönster och behöver ett grafiskt skrivbord (X11 eller
Wayland), men här finns inget: varken DISPLAY eller WAYLAND_DISPLAY är satt.
Kör kommandot i ett terminalfönster på skrivbordet.

Testerna behöver inget skrivbord och inget ljudkort: bash scripts/test.sh
EOF
  exit 1
fi
bash scripts/install-deps.sh --run
bash scripts/build.sh --target "$program"
# Quorana with nothing to open starts on its demo lesson.
if [ "$program" = quorana ] && [ $# -eq 0 ]; then set -- "/F=$PWD/build/$dir/demo/lektion.txt"; fi
exec "build/$dir/$program" "$@"
