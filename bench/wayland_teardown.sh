#!/usr/bin/env bash
# How often a Wayland client hangs in Qt's teardown, under load:
#   wayland_teardown.sh RUNS BUSY timer PATH_TO_WAYLAND_TEARDOWN
#   wayland_teardown.sh RUNS BUSY keys PROGRAM [paste]
# Each run starts the client under a headless sway while BUSY processes spin
# on the cores and lets its window map and close: by itself ("timer"), or on
# Alt+X ("keys": pelkin, or wayland_teardown with its argument "keys"), after a
# paste with "paste". A run hangs when the process has not ended 10 s after its
# window went; each hang's threads are kept in teardown-hang-N.txt.
set -euo pipefail

usage="usage: $0 RUNS BUSY timer|keys PROGRAM [paste]"
runs=${1:?$usage}
busy=${2:?$usage}
kind=${3:?$usage}
program=${4:?$usage}
paste=${5:-}
args=()
[[ $kind != keys || $program != */wayland_teardown ]] || args=(keys)

# shellcheck source=../tests/e2e/sway.sh
source "$(dirname "$0")/../tests/e2e/sway.sh"
require teardown sway swaymsg wtype wl-copy gdb

spinners=()
client=
on_exit() {
  for pid in "${spinners[@]}" $client; do
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
start_sway
for ((i = 0; i < busy; i++)); do
  (while :; do :; done) &
  spinners+=($!)
done

mapped() {
  timeout 5 swaymsg -t get_tree 2>/dev/null | grep -q '"app_id": "[^"]'
}
# Keys go where the focus is, and a new clipboard owner may take it a while.
focused() {
  sway_nodes 'sys.exit(not any(n.get("app_id") and n["focused"] for n in nodes))'
}
unmapped() {
  ! mapped
}
gone() {
  ! kill -0 "$client" 2>/dev/null
}
closed() {
  grep -q '^closed' "$work/client.log"
}
keys() {
  timeout 10 wtype -M shift -m shift -s 30 "$@"
}

hangs=0
started=$SECONDS
for ((run = 1; run <= runs; run++)); do
  : >"$work/client.log"
  "$program" "${args[@]}" 2>"$work/client.log" &
  client=$!
  if [[ $kind == keys ]]; then
    poll 30 focused || { echo "run $run: no window" >&2; exit 1; }
    if [[ -n $paste ]]; then
      wl-copy --type text/plain 5
      poll 10 focused || true
      keys -M ctrl v -m ctrl
    fi
    # A key may still be lost to a keymap that changed hands: then once more.
    for try in 1 2 3; do
      poll 10 focused || true
      keys -M alt x -m alt
      poll 10 unmapped && break
      ((try < 3)) || { echo "run $run: the window stayed" >&2; exit 1; }
    done
  else
    poll 30 closed || { echo "run $run: the window did not close" >&2; exit 1; }
  fi
  if ! poll 10 gone; then
    ((hangs += 1))
    gdb -p "$client" -batch -ex 'thread apply all bt' >"teardown-hang-$hangs.txt" 2>&1 || true
    echo "run $run: hung (threads in teardown-hang-$hangs.txt)"
    kill -KILL "$client" 2>/dev/null || true
  fi
  wait "$client" 2>/dev/null || true
  client=
done
echo "$(basename "$program") closed by ${kind}${paste:+ after a paste}: $hangs hangs in $runs runs, $busy busy processes, $((SECONDS - started)) s"
