# shellcheck shell=bash
# Sourced by the scripts that need a real X server, with session.sh's $work,
# traps and poll. start_xvfb [Xvfb options] starts a server on a free display
# number, which Xvfb itself chooses and writes to fd 3, and exports DISPLAY and a
# private XDG_RUNTIME_DIR under $work.
# shellcheck source=session.sh
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
xvfb_pid=

stop_display() {
  [[ -n $xvfb_pid ]] || return 0
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}

start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp "$@" 3>"$work/display" >/dev/null 2>"$work/xvfb.log" &
  xvfb_pid=$!
  poll 10 test -s "$work/display" || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; return 1; }
  export DISPLAY=":$(cat "$work/display")"
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}
