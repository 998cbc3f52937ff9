#!/usr/bin/env bash
# Each program's windows name its desktop entry, so docks and task switchers
# tie them to it: on X11 the window class is the entry's StartupWMClass, on
# Wayland the app id is the entry's name. The real programs, each in an X
# server and under a Wayland compositor of the test's own.
#   desktop_identity_test.sh <program> <its .desktop file> [<program> <file>]...
set -euo pipefail
support="$(dirname "${BASH_SOURCE[0]}")/../../platform/testing/support"
if [ -z "${DESKTOP_IDENTITY_ON:-}" ]; then
  DESKTOP_IDENTITY_ON=x11 bash "$support/in_x_server.sh" bash "$0" "$@"
  DESKTOP_IDENTITY_ON=wayland bash "$support/in_wayland_compositor.sh" bash "$0" "$@"
  exit 0
fi

# Not smoke_support.sh: that one holds the program to X, and half of this runs under Wayland.
source "$support/eventually.sh"
fail() { echo "FAIL ($DESKTOP_IDENTITY_ON): $*" >&2; exit 1; }
export SDL_AUDIODRIVER=dummy
scratch=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$scratch"' EXIT

# The window classes of the program's shown windows, one a line.
window_classes() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    # WM_CLASS(STRING) = "instance", "class"
    xprop -id "$w" WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\(.*\)"$/\1/p'
  done
}
has_window_class() { classes=$(window_classes); [ -n "$classes" ]; }
# The app ids the program gave its windows, from its protocol log.
app_ids() { sed -n 's/.*xdg_toplevel@[0-9]*\.set_app_id("\([^"]*\)").*/\1/p' "$log" 2>/dev/null; }
has_app_id() { ids=$(app_ids); [ -n "$ids" ]; }

while [ $# -ge 2 ]; do
  program=$1 entry=$2
  shift 2
  name=$(basename "$program")
  id=$(basename "$entry" .desktop)
  wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
  [ -n "$wm_class" ] || fail "$entry has no StartupWMClass"
  # A home of its own: no box about another run's leftovers comes first.
  # A log of its own too: the program's shell opens its log only once it
  # runs, and a shared one would still show the last program's app ids.
  mkdir -p "$scratch/$name"
  log="$scratch/$name/log"
  if [ "$DESKTOP_IDENTITY_ON" = x11 ]; then
    HOME="$scratch/$name" XDG_CONFIG_HOME="$scratch/$name" XDG_STATE_HOME="$scratch/$name/state" "$program" >"$log" 2>&1 &
    pid=$!
    eventually has_window_class || fail "$name shows no window with a class"
    while read -r class; do
      [ "$class" = "$wm_class" ] || fail "$name: a window of class \"$class\", the entry says \"$wm_class\""
    done <<<"$classes"
    echo "$name: window class $wm_class, as its entry says"
  else
    HOME="$scratch/$name" XDG_CONFIG_HOME="$scratch/$name" XDG_STATE_HOME="$scratch/$name/state" WAYLAND_DEBUG=client "$program" >"$log" 2>&1 &
    pid=$!
    eventually has_app_id || { tail -20 "$log" >&2; fail "$name gives no window an app id"; }
    while read -r app_id; do
      [ "$app_id" = "$id" ] || fail "$name: a window with the app id \"$app_id\", the entry is $id.desktop"
    done <<<"$ids"
    echo "$name: app id $id, its entry's name"
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
done
