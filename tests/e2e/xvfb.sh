# Sourced by the scripts that need a real X server. Sourcing makes $work, a
# private directory, and sets the traps that end the server and remove $work
# when the script exits; a script with more to end defines on_exit, which is
# called first, with the exit status. start_xvfb [Xvfb options] starts a server
# on a free display number, which Xvfb itself chooses and writes to fd 3, and
# exports DISPLAY and a private XDG_RUNTIME_DIR under $work. poll waits on a
# condition, the one way these scripts wait.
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

# poll SECONDS COMMAND [ARGUMENTS]: runs the command every tenth of a second
# until it succeeds (status 0) or SECONDS (whole) have passed (status 1). The
# clock, not a count of tries, ends it: a slow command cannot stretch the wait.
poll() {
  local deadline=$((${EPOCHREALTIME//[!0-9]/} + $1 * 1000000))
  shift
  until "$@"; do
    ((${EPOCHREALTIME//[!0-9]/} < deadline)) || return 1
    sleep 0.1
  done
}

start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp "$@" 3>"$work/display" >/dev/null 2>"$work/xvfb.log" &
  xvfb_pid=$!
  poll 10 test -s "$work/display" || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; return 1; }
  export DISPLAY=":$(cat "$work/display")"
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}
