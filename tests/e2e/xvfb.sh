# Sourced by the scripts that need a real X server. Sourcing makes $work, a
# private directory, and sets the traps that end the server and remove $work
# when the script exits; a script with more to end defines on_exit, which is
# called first, with the exit status. start_xvfb [Xvfb options] starts a server
# on a free display number, which Xvfb itself chooses and writes to fd 3, and
# exports DISPLAY and a private XDG_RUNTIME_DIR under $work.
xvfb_pid=
work=$(mktemp -d)

stop_xvfb() {
  [[ -n $xvfb_pid ]] || return 0
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}

xvfb_cleanup() {
  local status=$?
  if declare -F on_exit >/dev/null; then on_exit "$status" || true; fi
  stop_xvfb
  rm -rf "$work"
}
trap xvfb_cleanup EXIT
trap 'exit 1' TERM INT

start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp "$@" 3>"$work/display" >/dev/null 2>"$work/xvfb.log" &
  xvfb_pid=$!
  local i
  for ((i = 0; i < 100; i++)); do [[ -s $work/display ]] && break; sleep 0.1; done
  [[ -s $work/display ]] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; return 1; }
  export DISPLAY=":$(cat "$work/display")"
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}
