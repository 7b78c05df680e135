# shellcheck shell=bash
# Sourced by pelkin_wayland.sh: mutter, GNOME's compositor, headless with one
# virtual monitor and no X11, in a session bus of its own. Keys go through its
# RemoteDesktop service on that bus (mutter has no virtual-keyboard protocol),
# and the window is read from the client's own protocol trace (plain mutter
# cannot be asked for its windows).
# shellcheck source=session.sh
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
# shellcheck source=headless_compositor.sh
source "$(dirname "${BASH_SOURCE[0]}")/headless_compositor.sh"
# shellcheck source=wayland_trace.sh
source "$(dirname "${BASH_SOURCE[0]}")/wayland_trace.sh"
# shellcheck disable=SC2034 # read by pelkin_wayland.sh
compositor=mutter
# As in a GNOME session, where Qt 6.8 draws Adwaita's title bar by itself.
pelkin_env+=(XDG_CURRENT_DESKTOP=GNOME)
# shellcheck disable=SC2034
compositor_tools=(mutter dbus-run-session /usr/bin/python3)

mutter_ready() {
  [[ -S $work/mutter/wayland-0 && -s $work/mutter/pid && -s $work/mutter/bus ]] &&
    "${as_compositor_user[@]}" env DBUS_SESSION_BUS_ADDRESS="$(<"$work/mutter/bus")" \
      gdbus introspect --session -d org.gnome.Mutter.RemoteDesktop -o /org/gnome/Mutter/RemoteDesktop >/dev/null 2>&1
}

start_compositor() {
  make_runtime "$work/mutter"
  # The shell tells the bus's address and becomes mutter, whose pid it leaves.
  # shellcheck disable=SC2016 # the inner shell expands them
  "${as_compositor_user[@]}" env -i PATH="$PATH" HOME=/nonexistent XDG_RUNTIME_DIR="$work/mutter" \
    dbus-run-session -- sh -c 'echo "$DBUS_SESSION_BUS_ADDRESS" >"$XDG_RUNTIME_DIR/bus"
      echo $$ >"$XDG_RUNTIME_DIR/pid"
      exec mutter --wayland --headless --virtual-monitor 1024x768 --no-x11 --wayland-display wayland-0' \
    >"$work/mutter.log" 2>&1 &
  compositor_started mutter mutter_ready || return 1
  start_key_driver "$work/mutter" DBUS_SESSION_BUS_ADDRESS="$(<"$work/mutter/bus")"
}
