# Sourced by Zorvell's smoke tests: takes the program and an output folder,
# runs the calling script again inside its own X server, and starts the game
# there for a settled player (no first-start questions, no bubbles or
# tractors) with the extra [Options] lines given in ZORVELL_SMOKE_OPTIONS.
set -euo pipefail
program=$(realpath "$1")
out=$(realpath -m "$2")
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.log

if [ -z "${ZORVELL_SMOKE_INNER:-}" ]; then
  export ZORVELL_SMOKE_INNER=1
  exec bash "$(dirname "${BASH_SOURCE[0]}")/../../platform/tests/support/in_x_server.sh" bash "$0" "$@"
fi

fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/../../platform/tests/support/smoke_support.sh"

export SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME="$out/config"
mkdir -p "$XDG_CONFIG_HOME"
printf '[Options]\r\nStuff=0\r\nAsphalt=0\r\n%b[Settings]\r\nFirsttime=0\r\n[Position]\r\nx0=0\r\ny0=0\r\nx1=640\r\ny1=480\r\n' \
  "${ZORVELL_SMOKE_OPTIONS:-}" > "$XDG_CONFIG_HOME/ZORVELL.INI"

cd "$out"
"$program" >"$out/program.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
