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
bash scripts/install-deps.sh
bash scripts/build.sh --target "$program"
# Quorana with nothing to open starts on its demo lesson.
if [ "$program" = quorana ] && [ $# -eq 0 ]; then set -- "/F=$PWD/build/$dir/demo/lektion.txt"; fi
exec "build/$dir/$program" "$@"
