#!/usr/bin/env bash
# Launches on a real X server that resets when its last client leaves, as
# Xvfb and xvfb-run do by default, with both cores busy: no launch may abort.
# Then the ways Qt's platform can fail to start while a display answers: each
# ends with status 1 and one line, never an abort.
set -uo pipefail

pelkin=${1:?usage: $0 PATH_TO_PELKIN [LAUNCHES]}
launches=${2:-20}
command -v Xvfb >/dev/null || { echo "launch: Xvfb is missing (./pelkin-dev installs it)" >&2; exit 1; }

load_pids=()
# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
on_exit() {
  ((${#load_pids[@]})) && kill "${load_pids[@]}" 2>/dev/null
}
failures=0

start_xvfb || exit 1
export LC_ALL=C.UTF-8

for _ in 1 2; do
  (while :; do :; done) &
  load_pids+=($!)
done
# A launch that opened its window is still running when the timeout ends it (124).
aborted=0
for ((i = 1; i <= launches; i++)); do
  timeout 2 "$pelkin" 2>"$work/stderr"
  status=$?
  if ((status != 124)); then
    aborted=$((aborted + 1))
    echo "FAIL: launch $i of $launches ended with status $status"
    sed 's/^/  stderr: /' "$work/stderr"
  fi
done
kill "${load_pids[@]}" 2>/dev/null
load_pids=()
echo "launches on a resetting server under load: $((launches - aborted)) of $launches opened the window"
((aborted == 0)) || failures=$((failures + 1))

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
for ((i = 0; i < 100; i++)); do [[ -S $work/not-a-compositor ]] && break; sleep 0.1; done
run_case "a Wayland socket that is no compositor" '^pelkin: cannot open a window: Qt could not start the platform "wayland"$' \
  env -u DISPLAY WAYLAND_DISPLAY="$work/not-a-compositor" QT_QPA_PLATFORM=wayland timeout 20 "$pelkin"
run_case "the same without a platform named" '^pelkin: cannot open a window: Qt could not start its default platform$' \
  env -u DISPLAY WAYLAND_DISPLAY="$work/not-a-compositor" timeout 20 "$pelkin"

((failures == 0))
