# Sourced by Zorvell's smoke tests: takes the program and an output folder,
# runs the calling script again inside its own X server, and starts the game
# there for a settled player (no first-start questions, no bubbles or
# tractors) with the extra [Options] lines given in ZORVELL_SMOKE_OPTIONS.
source "$(dirname "${BASH_SOURCE[0]}")/smoke_session.sh"

printf '[Options]\r\nStuff=0\r\nAsphalt=0\r\n%b[Settings]\r\nFirsttime=0\r\n[Position]\r\nx0=0\r\ny0=0\r\nx1=640\r\ny1=480\r\n' \
  "${ZORVELL_SMOKE_OPTIONS:-}" > "$XDG_CONFIG_HOME/ZORVELL.INI"

cd "$out"
"$program" >"$out/program.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
