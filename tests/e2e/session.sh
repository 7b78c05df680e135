# shellcheck shell=bash
# Sourced by xvfb.sh and sway.sh, the preambles of the scripts that need a
# display server. Sourcing makes $work, a private directory, and sets the traps
# that, when the script exits, call on_exit with the exit status if the script
# defines it, then stop_display, which the preamble defines, and remove $work.
# require checks the tools a script needs; poll waits on a condition, the one
# way these scripts wait.
work=$(mktemp -d)

session_cleanup() {
  local status=$?
  if declare -F on_exit >/dev/null; then on_exit "$status" || true; fi
  stop_display
  rm -rf "$work"
}
trap session_cleanup EXIT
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

# require NAME TOOL...: ends the script, which calls itself NAME, when a tool
# is missing.
require() {
  local name=$1 tool
  shift
  for tool; do
    command -v "$tool" >/dev/null || { echo "$name: $tool is missing (./pelkin-dev installs it)" >&2; exit 1; }
  done
}
