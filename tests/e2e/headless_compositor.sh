# shellcheck shell=bash
# Sourced by the compositor files of mutter and KWin. A compositor started by
# root runs as nobody, in a runtime folder under $work that nobody owns, so the
# test adds no user to the machine; the clients, root or not, reach its socket
# by its full path and keep a runtime folder of their own. make_runtime DIR
# makes that folder and $as_compositor_user runs a command as the compositor's
# user, in that folder. start_key_driver starts wayland_keys.py, whose one
# keyboard types what keys asks for until stop_key_driver.
# shellcheck disable=SC2154 # $work is session.sh's, which the compositor files source first
as_compositor_user=()
keys_pid=
compositor_pid=
session_pid=

# The session bus ends with the compositor.
stop_compositor() {
  [[ -n $session_pid ]] || return 0
  kill -KILL "${compositor_pid:-$session_pid}" 2>/dev/null || true
  wait "$session_pid" 2>/dev/null || true
  compositor_pid='' session_pid=''
  stop_key_driver
}

stop_display() {
  stop_compositor
}

# compositor_started NAME READY: the session just started in the background
# runs NAME, which serves once READY holds; the clients then use its socket.
compositor_started() {
  session_pid=$!
  poll 20 "$2" || { echo "$1 did not start" >&2; cat "$work/$1.log" >&2; return 1; }
  compositor_pid=$(<"$work/$1/pid")
  export WAYLAND_DISPLAY=$work/$1/wayland-0 XDG_RUNTIME_DIR=$work/client
  unset DISPLAY
}

make_runtime() {
  chmod 711 "$work"
  mkdir -m 700 "$1"
  [[ -d $work/client ]] || mkdir -m 700 "$work/client"
  # nobody may not read the tree (a clone in root's 0700 home): what it runs
  # comes from its own folder, which goes with $work.
  cp "$(dirname "${BASH_SOURCE[0]}")/wayland_keys.py" "$1/"
  if ((EUID == 0)); then
    chown -R nobody: "$1"
    # shellcheck disable=SC2034 # read by the compositor files
    as_compositor_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups -- env -C "$1")
  fi
}

# start_key_driver RUNTIME [VARIABLE=VALUE...]: wayland_keys.py for the
# compositor whose runtime folder is RUNTIME, with only those variables.
start_key_driver() {
  coproc key_driver {
    "${as_compositor_user[@]}" env -i PATH="$PATH" HOME=/nonexistent "${@:2}" \
      /usr/bin/python3 "$1/wayland_keys.py" "$compositor" 2>"$work/keys.log"
  }
  # shellcheck disable=SC2154 # coproc sets it
  keys_pid=$key_driver_PID
}

stop_key_driver() {
  [[ -n $keys_pid ]] || return 0
  kill -KILL "$keys_pid" 2>/dev/null || true
  wait "$keys_pid" 2>/dev/null || true
  keys_pid=
}

# Keys to the focused window, with wtype's arguments, once they are all sent.
keys() {
  local answer=
  # Bash drops the coproc's descriptors once the driver has ended.
  if ! { [[ -n $keys_pid && -n ${key_driver[1]:-} ]] && printf '%s\t' -s 30 "$@" >&"${key_driver[1]:-}" &&
    echo >&"${key_driver[1]:-}" && read -r -t 10 answer <&"${key_driver[0]:-}" && [[ $answer == "done" ]]; }; then
    echo "wayland: the keys did not go: $(cat "$work/keys.log")" >&2
    return 1
  fi
}
