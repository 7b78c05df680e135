# shellcheck shell=bash
# Sourced by the scripts that need a headless Wayland compositor. Sourcing
# makes $work, a private directory, and sets the traps that end sway and remove
# $work when the script exits; a script with more to end defines on_exit, which
# is called first, with the exit status. start_sway starts sway headless, its
# pid in $sway_pid, and exports WAYLAND_DISPLAY (the socket's full path),
# SWAYSOCK and a private XDG_RUNTIME_DIR for the clients.
sway_pid=
work=$(mktemp -d)

stop_sway() {
  [[ -n $sway_pid ]] || return 0
  kill -KILL "$sway_pid" 2>/dev/null || true
  wait "$sway_pid" 2>/dev/null || true
  sway_pid=
}

sway_cleanup() {
  local status=$?
  if declare -F on_exit >/dev/null; then on_exit "$status" || true; fi
  stop_sway
  rm -rf "$work"
}
trap sway_cleanup EXIT
trap 'exit 1' TERM INT

# Sway refuses to run as root: then it runs as a system user of its own, in a
# runtime folder that user owns. The clients, root or not, reach its socket by
# its full path and keep a runtime folder of their own.
start_sway() {
  local sway_as=() user=pelkin-wayland-test i socket=
  chmod 711 "$work"
  mkdir -m 700 "$work/sway" "$work/client"
  if ((EUID == 0)); then
    id "$user" >/dev/null 2>&1 ||
      useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user" 2>/dev/null ||
      id "$user" >/dev/null 2>&1 || { echo "sway: cannot make the user $user" >&2; return 1; }
    chown "$user" "$work/sway"
    sway_as=(setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups --)
  fi
  printf 'xwayland disable\noutput HEADLESS-1 resolution 1024x768\n' >"$work/sway.conf"
  chmod 644 "$work/sway.conf"
  "${sway_as[@]}" env -i PATH="$PATH" HOME=/nonexistent XDG_RUNTIME_DIR="$work/sway" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
  sway_pid=$!
  for ((i = 0; i < 100; i++)); do
    socket=$(compgen -G "$work/sway/wayland-[0-9]") && SWAYSOCK=$(compgen -G "$work/sway/sway-ipc.*.sock") && break
    socket=
    sleep 0.1
  done
  [[ -n $socket ]] || { echo "sway did not start" >&2; cat "$work/sway.log" >&2; return 1; }
  export WAYLAND_DISPLAY=$socket SWAYSOCK XDG_RUNTIME_DIR=$work/client
  unset DISPLAY
  for ((i = 0; i < 100; i++)); do swaymsg -t get_version >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "sway does not answer" >&2
  return 1
}
