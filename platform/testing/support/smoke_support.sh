# Sourced by every smoke test, inside the X server it made (xvfb-run).
#
# The program talks to that server, whatever the calling environment chose
# for Qt: an exported QT_QPA_PLATFORM=offscreen would otherwise hide every
# window from the test.
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

# patience and eventually().
source "$(dirname "${BASH_SOURCE[0]}")/eventually.sh"

# wait_window NAME-PATTERN: prints the id of a shown window whose name
# matches, once there is one. A single search can break off on a window that
# goes away meanwhile (a splash), so it is repeated.
window_named() { found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1); [ -n "$found" ]; }
wait_window() { eventually window_named "$1" && echo "$found"; }

# How many menus of process $1 show: its override-redirect windows, tooltips
# left out (a context menu carries no menu window type).
menus_shown() {
  local w info n=0
  # Read whole before matching: an early-ending grep in a pipe would break it.
  for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    info=$(xwininfo -id "$w" 2>/dev/null) || continue
    [[ "$info" == *"Override Redirect State: yes"* ]] || continue
    [[ "$(xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null)" == *TOOLTIP* ]] && continue
    n=$((n + 1))
  done
  echo "$n"
}
menu_shown() { [ "$(menus_shown "$1")" -gt 0 ]; }
no_menu_shown() { [ "$(menus_shown "$1")" -eq 0 ]; }
# open_menu PID COMMAND...: once no menu of the program shows, runs the
# command (keys or a click that opens one) and waits until its menu shows.
open_menu() {
  local pid=$1
  shift
  eventually no_menu_shown "$pid" || return 1
  "$@"
  eventually menu_shown "$pid"
}
