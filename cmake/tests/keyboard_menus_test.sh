#!/usr/bin/env bash
# Every menu bar is reached from the keyboard, as on the desktops: F10 opens
# it in each program that has one, Escape closes it, and Rorovirivar's one
# menu also opens with its access letter (Alt+H). The real programs in an X
# server of the test's own.
#   keyboard_menus_test.sh <program>...
set -euo pipefail
support="$(dirname "${BASH_SOURCE[0]}")/../../platform/testing/support"
if [ -z "${KEYBOARD_MENUS_INNER:-}" ]; then
  export KEYBOARD_MENUS_INNER=1
  exec bash "$support/in_x_server.sh" bash "$0" "$@"
fi
source "$support/smoke_support.sh"
export SDL_AUDIODRIVER=dummy
scratch=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

press() { xdotool windowfocus --sync "$window" key --clearmodifiers "$@"; }

for program in "$@"; do
  name=$(basename "$program")
  # A home of its own (no recovery copy of another run is offered) with
  # settled settings: Zorvell's first-start boxes are not what this is about.
  mkdir -p "$scratch/$name"
  printf '[Settings]\r\nFirsttime=0\r\n' >"$scratch/$name/ZORVELL.INI"
  HOME="$scratch/$name" XDG_CONFIG_HOME="$scratch/$name" XDG_STATE_HOME="$scratch/$name/state" "$program" >"$scratch/$name.log" 2>&1 &
  pid=$!
  # The main window by its caption (Zorvell's splash has none).
  case "$name" in
    zorvell) caption='^ Zorvell99 - ' ;;
    quorana) caption='^Quorana' ;;
    *) caption='^Rorovirivar$' ;;
  esac
  window=$(wait_window "$caption") || fail "$name shows no main window"
  keys=(F10)
  [ "$name" = rorovirivar ] && keys+=(alt+h)
  for key in "${keys[@]}"; do
    open_menu "$pid" press "$key" || fail "$name: $key opens no menu"
    press Escape
    eventually no_menu_shown "$pid" || fail "$name: Escape leaves the menu open"
    echo "$name: $key opens the menu bar"
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
done
