#!/usr/bin/env bash
# Runs a test program under a Wayland compositor of its own (weston, with no
# screen), as a Wayland desktop would show it:
#   in_wayland_compositor.sh program args...
# The compositor's runtime folder is private and goes with it.
set -euo pipefail
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
weston --backend=headless-backend.so --socket=wayland-test --idle-time=0 >"$runtime/weston.log" 2>&1 &
weston=$!
cleanup() {
  kill "$weston" 2>/dev/null || true
  wait "$weston" 2>/dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT
# The socket shows once the compositor takes clients.
end=$((SECONDS + ${SMOKE_PATIENCE:-60}))
until [ -S "$runtime/wayland-test" ]; do
  if ! kill -0 "$weston" 2>/dev/null || [ "$SECONDS" -ge "$end" ]; then
    echo "the Wayland compositor did not start:" >&2
    cat "$runtime/weston.log" >&2
    exit 1
  fi
  sleep 0.1
done
export WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland
unset DISPLAY
rc=0
"$@" || rc=$?
exit "$rc"
