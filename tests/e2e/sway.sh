# shellcheck shell=bash
# Sourced by the scripts that need a headless sway, with session.sh's $work,
# traps and poll. start_sway starts sway headless, its pid in $sway_pid, and
# exports WAYLAND_DISPLAY (the socket's full path), SWAYSOCK and a private
# XDG_RUNTIME_DIR for the clients; stop_sway ends it. As one of the compositors
# of pelkin_wayland.sh it also gives the calls every compositor file gives:
# start_compositor, stop_compositor, keys, find_window and resize_window.
# shellcheck source=session.sh
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
sway_pid=

stop_sway() {
  [[ -n $sway_pid ]] || return 0
  kill -KILL "$sway_pid" 2>/dev/null || true
  wait "$sway_pid" 2>/dev/null || true
  sway_pid=
}

stop_display() {
  stop_sway
}

# sway's socket and its IPC socket are there.
sway_sockets() {
  socket=$(compgen -G "$work/sway/wayland-[0-9]") && SWAYSOCK=$(compgen -G "$work/sway/sway-ipc.*.sock")
}

# Sway refuses to run as root: then it runs as nobody, in a runtime folder
# that nobody owns under $work, so the test adds no user to the machine, and
# from there, as nobody may not read the tree. The clients, root or not, reach
# its socket by its full path and keep a runtime folder of their own.
start_sway() {
  local sway_as=() socket=
  chmod 711 "$work"
  mkdir -m 700 "$work/sway" "$work/client"
  if ((EUID == 0)); then
    chown nobody: "$work/sway"
    sway_as=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups -- env -C "$work/sway")
  fi
  printf 'xwayland disable\noutput HEADLESS-1 resolution 1024x768\n' >"$work/sway.conf"
  chmod 644 "$work/sway.conf"
  "${sway_as[@]}" env -i PATH="$PATH" HOME=/nonexistent XDG_RUNTIME_DIR="$work/sway" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
  sway_pid=$!
  poll 10 sway_sockets || { echo "sway did not start" >&2; cat "$work/sway.log" >&2; return 1; }
  export WAYLAND_DISPLAY=$socket SWAYSOCK XDG_RUNTIME_DIR=$work/client
  unset DISPLAY
  poll 10 swaymsg -t get_version >/dev/null 2>&1 || { echo "sway does not answer" >&2; return 1; }
}

# shellcheck disable=SC2034 # read by pelkin_wayland.sh
compositor=sway
# shellcheck disable=SC2034
compositor_tools=(sway swaymsg wtype)
start_compositor() { start_sway; }
stop_compositor() { stop_sway; }

# Keys to the focused window, with wtype's arguments. Each wtype brings a
# keyboard of its own, and the first key behind a new keymap may be lost: a
# Shift goes first.
keys() {
  timeout 10 wtype -M shift -m shift -s 30 "$@"
}

# sway_nodes PYTHON [ARG...]: runs PYTHON on sway's tree, with `nodes` every
# node of it, in order.
sway_nodes() {
  local code=$1
  shift
  timeout 5 swaymsg -t get_tree 2>/dev/null | python3 -c '
import json, sys
def walk(node):
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield child
        yield from walk(child)
nodes = list(walk(json.load(sys.stdin)))
'"$code" "$@"
}

# Sets $window to "app_id width height focused" of the first toplevel that has
# an app id, as sway's tree says: the size is the client's own, whatever room
# sway gives it, and sway draws the title bar around it.
window=
find_window() {
  window=$(sway_nodes '
for node in nodes:
    if node.get("app_id"):
        r = node["geometry"]
        print(node["app_id"], r["width"], r["height"], node["focused"])
        break') && [[ -n $window ]]
}

# window_titled PREFIX: a toplevel whose title starts with PREFIX is mapped.
window_titled() {
  sway_nodes 'sys.exit(not any((node.get("name") or "").startswith(sys.argv[1]) for node in nodes))' "$1"
}

# resize_window APP_ID WIDTH HEIGHT: the compositor asks the window for a size.
resize_window() {
  timeout 5 swaymsg "[app_id=\"$1\"] resize set $2 $3" >/dev/null 2>&1 || true
}
