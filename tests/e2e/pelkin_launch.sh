#!/usr/bin/env bash
# Launches on a real X server that resets when its last client leaves, as
# Xvfb and xvfb-run do by default, with both cores busy: each launch must map
# its window, and none may abort.
# Then the ways Qt's platform can fail to start while a display answers: each
# ends with status 1 and one line, never an abort. Last, display servers that
# are slow, silent, garbled, full or refusing, on X11 and on Wayland: a slow one
# must be waited for, and each of the others must end the start with one line
# that names it, within the bound the manual gives.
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

# A display server that this script makes slow, silent, garbled or full, from
# xslowlink.py with OPTIONS; its DISPLAY, or its socket's path, is then in
# $link_display.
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

# Display servers that a start meets, on X11 and on Wayland (a socket of
# $work's, with Qt's Wayland platform), each with what the start must give:
# its window; "starting", still on its way and not ended by the guard, whose
# questions it answers slowly; or the one line (%s is the display) within the
# seconds given, 20 the bound the manual gives.
# name | display | xslowlink.py's options | outcome | within (s)
servers=(
  "answers the program's own connection after 12 s, others at once|x11|--hold-first 12|window|40"
  "sends every chunk 5 s late, past the guard's first question|x11|--delay 5|starting|30"
  "takes the connection and never answers|x11|--silent|no X server answers at DISPLAY=%s|20"
  "sends 64 bytes of noise, then nothing|x11|--garbage 64|what answers at DISPLAY=%s is no X server|20"
  "keeps its listen queue full|x11|--full|no X server answers at DISPLAY=%s|20"
  "takes the connection and never answers|wayland|--silent|no Wayland compositor answers at WAYLAND_DISPLAY=%s (platform wayland)|20"
  "sends 64 bytes of noise, then nothing|wayland|--garbage 64|what answers at WAYLAND_DISPLAY=%s is no Wayland compositor (platform wayland)|20"
  "keeps its listen queue full|wayland|--full|no Wayland compositor answers at WAYLAND_DISPLAY=%s (platform wayland)|20"
)
server_case() {
  local name=$1 display=$2 options=$3 outcome=$4 within=$5 started took
  local label="an X server that $name"
  [[ $display == x11 ]] || label="a Wayland socket that $name"
  # shellcheck disable=SC2086 # the options are a word list
  if [[ $display == x11 ]]; then
    start_link "case$((++server_cases))" $options
    set -- env -u WAYLAND_DISPLAY DISPLAY="$link_display"
  else
    start_link "case$((++server_cases))" --unix "$work/wayland-$server_cases" $options
    set -- env -u DISPLAY WAYLAND_DISPLAY="$link_display" QT_QPA_PLATFORM=wayland
  fi
  started=${EPOCHREALTIME//[!0-9]/}
  case $outcome in
    window | starting)
      launch "$within" "${@:2}"
      took=$(seconds_since "$started")
      if [[ $outcome == window && ($mapped != yes || $status != 143) ]] ||
        [[ $outcome == starting && ($status != 143 || -s $work/stderr) ]]; then
        failures=$((failures + 1))
        echo "FAIL: a start at $label: mapped $mapped after $took s, status $status (143 is the test's SIGTERM)"
        sed 's/^/  stderr: /' "$work/stderr"
      elif [[ $outcome == window ]]; then
        echo "ok: a start at $label maps its window after $took s"
      else
        echo "ok: a start at $label is still on its way after $took s"
      fi
      ;;
    *)
      local want
      # shellcheck disable=SC2059 # the outcome is the line's format
      want=$(printf "$outcome" "$link_display" | sed 's/[.()]/\\&/g')
      run_case "a start at $label" "^pelkin: cannot open a window: $want\$" \
        "$@" timeout $((within + 20)) "$pelkin"
      took=$(seconds_since "$started")
      if ((took > within)); then
        failures=$((failures + 1))
        echo "FAIL: $label ended the start after $took s, not within $within s"
      fi
      ;;
  esac
}
server_cases=0
for row in "${servers[@]}"; do
  IFS='|' read -r name display options outcome within <<<"$row"
  server_case "$name" "$display" "$options" "$outcome" "$within"
done

# The same Wayland socket without a platform named: Qt tries Wayland first
# when WAYLAND_DISPLAY is set.
start_link not-a-compositor --unix "$work/not-a-compositor" --silent
run_case "a Wayland socket that is no compositor, no platform named" \
  "^pelkin: cannot open a window: no Wayland compositor answers at WAYLAND_DISPLAY=$(sed 's/[.]/\\&/g' <<<"$work")/not-a-compositor\$" \
  env -u DISPLAY WAYLAND_DISPLAY="$work/not-a-compositor" timeout 40 "$pelkin"

# An X server that refuses the connection: the line gives its reason, and
# Xlib's own words about it stay off the terminal.
cookie() { od -An -N16 -tx1 /dev/urandom | tr -d ' \n'; }
: >"$work/server.auth"
: >"$work/wrong.auth"
xauth -q -f "$work/server.auth" add :0 . "$(cookie)" || exit 1
Xvfb -displayfd 4 -auth "$work/server.auth" -nolisten tcp 4>"$work/guarded.display" >/dev/null 2>&1 &
load_pids+=($!)
poll 10 test -s "$work/guarded.display" || { echo "launch: the X server with a cookie did not start" >&2; exit 1; }
guarded=:$(<"$work/guarded.display")
xauth -q -f "$work/wrong.auth" add "$guarded" . "$(cookie)" || exit 1
run_case "an X server that refuses a wrong cookie" \
  "^pelkin: cannot open a window: the X server at DISPLAY=$guarded refused the connection \(\"Invalid MIT-MAGIC-COOKIE-1 key\"\) and WAYLAND_DISPLAY is not set\$" \
  env -u WAYLAND_DISPLAY DISPLAY="$guarded" XAUTHORITY="$work/wrong.auth" timeout 20 "$pelkin"
run_case "an X server that refuses a connection with no cookie" \
  "^pelkin: cannot open a window: the X server at DISPLAY=$guarded refused the connection \(\"Authorization required, but no authorization protocol specified\"\) and WAYLAND_DISPLAY is not set\$" \
  env -u WAYLAND_DISPLAY DISPLAY="$guarded" XAUTHORITY="$work/no.auth" timeout 20 "$pelkin"

((failures == 0))
