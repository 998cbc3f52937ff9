# Sourced by Zorvell's smoke tests: takes the program and an output folder,
# runs the calling script again inside its own X server, and prepares a
# settings folder of its own (empty) and the silent sound driver there.
set -euo pipefail
program=$(realpath "$1")
out=$(realpath -m "$2")
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.log

if [ -z "${ZORVELL_SMOKE_INNER:-}" ]; then
  export ZORVELL_SMOKE_INNER=1
  exec bash "$(dirname "${BASH_SOURCE[0]}")/../../platform/testing/support/in_x_server.sh" bash "$0" "$@"
fi

fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/../../platform/testing/support/smoke_support.sh"

export SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME="$out/config"
rm -rf "$XDG_CONFIG_HOME"
mkdir -p "$XDG_CONFIG_HOME"
