#!/usr/bin/env bash
# Time and peak memory of one paste of a huge text, on X11 (Xvfb, xclip as the
# owner) or natively on Wayland (headless sway, wl-copy as the owner). Each
# size gets a fresh program: the time runs from the keys Ctrl+V Ctrl+C until
# the program's own copy of "error " (the text is too long to be a number) is
# on the clipboard, so it includes the keys' way; a paste of "4" shows that
# share. Peak memory is the program's VmHWM before and after the paste.
#   paste.sh x11|wayland PELKIN [SIZES_IN_MB...]
set -euo pipefail
server=${1:?usage: $0 x11|wayland PELKIN [SIZES_IN_MB...]}
pelkin=${2:?usage: $0 x11|wayland PELKIN [SIZES_IN_MB...]}
shift 2
sizes=("$@")
((${#sizes[@]})) || sizes=(10 100 300)

pelkin_pid=
owner_pid=
on_exit() {
  for pid in $owner_pid $pelkin_pid; do
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}

case $server in
x11)
  # shellcheck source=../tests/e2e/xvfb.sh
  source "$(dirname "$0")/../tests/e2e/xvfb.sh"
  start_xvfb -noreset
  window_shown() { xdotool search --onlyvisible --name '^Pelkin V' >/dev/null 2>&1; }
  focus() { xdotool windowfocus --sync "$(xdotool search --onlyvisible --name '^Pelkin V' | head -n 1)"; }
  own() { xclip -quiet -selection clipboard -i "$1" >/dev/null 2>&1 & owner_pid=$!; }
  offered() { timeout 1 xclip -selection clipboard -o -t TARGETS 2>/dev/null | grep -q UTF8_STRING; }
  clipboard() { timeout 1 xclip -selection clipboard -o 2>/dev/null; }
  paste_and_copy() { xdotool key Escape ctrl+v ctrl+c; }
  ;;
wayland)
  # shellcheck source=../tests/e2e/sway.sh
  source "$(dirname "$0")/../tests/e2e/sway.sh"
  start_sway
  window_shown() { swaymsg -t get_tree 2>/dev/null | grep -q '"app_id": "org.example.pelkin"'; }
  focus() { :; }
  own() { wl-copy --foreground <"$1" >/dev/null 2>&1 & owner_pid=$!; }
  offered() { timeout 1 wl-paste --list-types 2>/dev/null | grep -q '^text/plain'; }
  clipboard() { timeout 1 wl-paste --no-newline 2>/dev/null; }
  # The first key behind wtype's new keymap may be lost: a Shift goes first.
  paste_and_copy() { wtype -M shift -m shift -s 30 -k Escape -M ctrl v -m ctrl -M ctrl c -m ctrl; }
  ;;
*)
  echo "usage: $0 x11|wayland PELKIN [SIZES_IN_MB...]" >&2
  exit 2
  ;;
esac
export LC_ALL=C.UTF-8

until_true() {
  local i
  for ((i = 0; i < 3000; i++)); do
    "$@" && return 0
    sleep 0.01
  done
  echo "paste: gave up waiting on $*" >&2
  return 1
}

hwm_kib() {
  sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$pelkin_pid/status"
}

shows() {
  [[ "$(clipboard)" == "$1" ]]
}

# measure NAME FILE EXPECTED: one paste of FILE in a fresh program.
measure() {
  local name=$1 file=$2 expected=$3 before started elapsed
  "$pelkin" 2>"$work/pelkin.log" &
  pelkin_pid=$!
  until_true window_shown
  focus
  own "$file"
  until_true offered
  before=$(hwm_kib)
  started=$(date +%s%N)
  paste_and_copy
  until_true shows "$expected"
  elapsed=$((($(date +%s%N) - started) / 1000000))
  printf '%-8s %-8s %8d ms %8d MiB %8d MiB\n' "$server" "$name" "$elapsed" $((before / 1024)) $(($(hwm_kib) / 1024))
  on_exit
  pelkin_pid=''
  owner_pid=''
}

printf '%-8s %-8s %11s %12s %12s\n' display text time "peak before" "peak after"
printf 4 >"$work/small"
measure "1 byte" "$work/small" "4 "
for size in "${sizes[@]}"; do
  head -c $((size * 1000000)) /dev/zero | tr '\0' 7 >"$work/text"
  measure "$size MB" "$work/text" "error "
done
