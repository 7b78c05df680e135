#!/usr/bin/env bash
# Launches on a real X server that resets when its last client leaves, as
# Xvfb and xvfb-run do by default, with both cores busy: each launch must map
# its window, and none may abort.
# Then the ways Qt's platform can fail to start while a display answers: each
# ends with status 1 and one line, never an abort. Last, a start slowed past the
# guard's first question by a slow link to the X server must come up, and a
# server that takes the connection and never answers must end the program
# within the bound its manual gives.
set -uo pipefail

pelkin=${1:?usage: $0 PATH_TO_PELKIN [LAUNCHES]}
launches=${2:-20}
load_pids=()
pelkin_pid=

# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
require launch Xvfb xdotool
on_exit() {
  ((${#load_pids[@]})) && kill "${load_pids[@]}" 2>/dev/null
  [[ -n $pelkin_pid ]] && kill "$pelkin_pid" 2>/dev/null
  return 0
}
failures=0

start_xvfb || exit 1
export LC_ALL=C.UTF-8

for _ in 1 2; do
  (while :; do :; done) &
  load_pids+=($!)
done
# Whether the launched program has mapped a window: asked of the server, which
# knows the program by the pid it puts on its windows.
window_mapped() {
  [[ -n $(timeout 2 xdotool search --onlyvisible --pid "$pelkin_pid" 2>/dev/null) ]]
}
# Waits for that window on one connection that stays open until it is mapped.
# Probes that came and went while the program was still connecting would leave
# the server without clients now and then, and the reset that follows drops
# the program's new connection with the rest. A search fails outright when
# another client's window dies while it looks, so it is polled.
window_mapped_on_one_connection() {
  timeout 20 xdotool search --sync --onlyvisible --pid "$pelkin_pid" >/dev/null 2>&1
}
# launch SECONDS [KEY=VALUE...]: starts the program, waits up to SECONDS for
# its window, then ends it with SIGTERM; $mapped says whether the window was
# there and $status how the program ended (143 is that SIGTERM, any other
# status is its own).
launch() {
  local seconds=$1
  shift
  env "$@" "$pelkin" 2>"$work/stderr" &
  pelkin_pid=$!
  poll "$seconds" window_mapped_on_one_connection
  mapped=no
  window_mapped && mapped=yes
  kill "$pelkin_pid" 2>/dev/null
  status=0
  wait "$pelkin_pid" || status=$?
  pelkin_pid=
}

# A launch opened when its window is mapped and it is still running then.
failed=0
for ((i = 1; i <= launches; i++)); do
  launch 20
  if [[ $mapped != yes ]] || ((status != 143)); then
    failed=$((failed + 1))
    if [[ $mapped == yes ]]; then
      echo "FAIL: launch $i of $launches mapped its window, then ended with status $status"
    else
      echo "FAIL: launch $i of $launches mapped no window within 20 s (status $status)"
    fi
    sed 's/^/  stderr: /' "$work/stderr"
  fi
done
kill "${load_pids[@]}" 2>/dev/null
load_pids=()
echo "launches on a resetting server under load: $((launches - failed)) of $launches mapped the window"
((failed == 0)) || failures=$((failures + 1))

# name | environment (KEY=VALUE ..., or -) | arguments | pattern of the one line (grep -E)
cases=(
  "a platform Qt does not have|-|-platform junk|^pelkin: cannot open a window: Qt could not start the platform \"junk\"$"
  "the same by the variable|QT_QPA_PLATFORM=junk||^pelkin: cannot open a window: Qt could not start the platform \"junk\"$"
  "--display= is not Qt's option|-u DISPLAY|--display=$DISPLAY|^pelkin: cannot open a window: Qt could not start its default platform$"
  "eglfs without a device|-|-platform eglfs|^pelkin: cannot open a window: Qt could not start the platform \"eglfs\"$"
  "linuxfb without a framebuffer|-|-platform linuxfb|^pelkin: cannot open a window: Qt could not start the platform \"linuxfb\"$"
)
run_case() {
  local name=$1 want=$2
  shift 2
  "$@" >"$work/stdout" 2>"$work/stderr"
  local status=$? problems=()
  ((status == 1)) || problems+=("exit status $status, expected 1")
  (($(wc -l <"$work/stderr") == 1)) || problems+=("stderr has $(wc -l <"$work/stderr") lines, expected 1")
  grep -qE -- "$want" "$work/stderr" || problems+=("stderr does not match /$want/")
  if ((${#problems[@]})); then
    failures=$((failures + 1))
    echo "FAIL: $name"
    printf '  %s\n' "${problems[@]}"
    sed 's/^/  stderr: /' "$work/stderr"
  else
    echo "ok: $name"
  fi
}
for row in "${cases[@]}"; do
  IFS='|' read -r name envs args want <<<"$row"
  [[ $envs == - ]] && envs=
  # shellcheck disable=SC2086 # the environment and the arguments are word lists
  run_case "$name" "$want" env $envs timeout 20 "$pelkin" $args
done
# A value with a blank, which the table's word lists cannot carry.
run_case "a blank before the platform's name" '^pelkin: cannot open a window: Qt could not start the platform " xcb"$' \
  env "QT_QPA_PLATFORM= xcb" timeout 20 "$pelkin"

# A Wayland socket that takes connections but is no compositor.
python3 -c 'import socket, sys, time
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen(8)
time.sleep(60)' "$work/not-a-compositor" &
load_pids+=($!)
poll 10 test -S "$work/not-a-compositor" || { echo "launch: the fake Wayland socket did not appear" >&2; exit 1; }
run_case "a Wayland socket that is no compositor" '^pelkin: cannot open a window: Qt could not start the platform "wayland"$' \
  env -u DISPLAY WAYLAND_DISPLAY="$work/not-a-compositor" QT_QPA_PLATFORM=wayland timeout 20 "$pelkin"
run_case "the same without a platform named" '^pelkin: cannot open a window: Qt could not start its default platform$' \
  env -u DISPLAY WAYLAND_DISPLAY="$work/not-a-compositor" timeout 20 "$pelkin"

# A link to the X server that this script makes slow or silent; its DISPLAY
# is then in $link_display.
start_link() {
  local ready=$work/$1.display
  shift
  python3 "$(dirname "$0")/xslowlink.py" "/tmp/.X11-unix/X${DISPLAY#:}" "$ready" "$@" &
  load_pids+=($!)
  poll 10 test -s "$ready" || { echo "launch: the link to the X server did not start" >&2; exit 1; }
  link_display=$(<"$ready")
}
seconds_since() {
  local now=${EPOCHREALTIME//[!0-9]/}
  echo $(((now - $1) / 1000000))
}

# The program's own connection is answered only after 12 s, past the guard's
# first question at 10 s, which its second connection has answered at once:
# a start that is slow but alive, which must come up.
start_link held --hold-first 12
started=${EPOCHREALTIME//[!0-9]/}
launch 40 DISPLAY="$link_display"
took=$(seconds_since "$started")
if [[ $mapped != yes ]] || ((status != 143 || took < 12)); then
  failures=$((failures + 1))
  echo "FAIL: a start held back for 12 s: mapped $mapped after $took s, status $status (143 is the test's SIGTERM)"
  sed 's/^/  stderr: /' "$work/stderr"
else
  echo "ok: a start held back for 12 s maps its window after $took s"
fi

# An X server that takes the connection and never answers.
start_link silent --silent
started=${EPOCHREALTIME//[!0-9]/}
run_case "an X server that never answers" \
  "^pelkin: cannot open a window: no X server answers at DISPLAY=$link_display and WAYLAND_DISPLAY is not set\$" \
  env -u WAYLAND_DISPLAY DISPLAY="$link_display" timeout 40 "$pelkin"
# The bound the manual states.
if ((${EPOCHREALTIME//[!0-9]/} - started > 20000000)); then
  failures=$((failures + 1))
  echo "FAIL: the silent X server ended the program after $(seconds_since "$started") s, not within 20 s"
fi

((failures == 0))
