# shellcheck shell=bash
# Sourced by pelkin_wayland.sh: KWin, KDE's compositor, on a virtual
# framebuffer, in a session bus of its own. Keys go through its fake-input
# protocol, and the window is read from the client's own protocol trace.
# shellcheck source=session.sh
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
# shellcheck source=headless_compositor.sh
source "$(dirname "${BASH_SOURCE[0]}")/headless_compositor.sh"
# shellcheck source=wayland_trace.sh
source "$(dirname "${BASH_SOURCE[0]}")/wayland_trace.sh"
# shellcheck disable=SC2034 # read by pelkin_wayland.sh
compositor=kwin
# shellcheck disable=SC2034
compositor_tools=(kwin_wayland dbus-run-session /usr/bin/python3)

kwin_ready() {
  [[ -S $work/kwin/wayland-0 && -s $work/kwin/pid ]]
}

start_compositor() {
  make_runtime "$work/kwin"
  # Debian's kwin_wayland carries a file capability (12's to raise its own
  # limits, 13's its priority); a container whose bounding set lacks it
  # refuses to run the file at all.
  local refusal
  if ! refusal=$("${as_compositor_user[@]}" kwin_wayland --version 2>&1 >/dev/null); then
    if [[ $refusal == *'Operation not permitted'* ]]; then
      echo "kwin: skipped: this machine refuses to run kwin_wayland, whose file capability" \
        "($(getcap "$(command -v kwin_wayland)" 2>/dev/null | cut -d' ' -f2)) its bounding set lacks: $refusal" >&2
      exit 77
    fi
    echo "kwin: kwin_wayland --version failed: $refusal" >&2
    return 1
  fi
  # KWin (5 and 6) offers fake input only to programs whose desktop files ask
  # for it; the test's key driver has none.
  # shellcheck disable=SC2016 # the inner shell expands them
  "${as_compositor_user[@]}" env -i PATH="$PATH" HOME=/nonexistent XDG_RUNTIME_DIR="$work/kwin" \
    KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 \
    dbus-run-session -- sh -c 'echo $$ >"$XDG_RUNTIME_DIR/pid"
      exec kwin_wayland --virtual --width 1024 --height 768 --no-lockscreen --no-global-shortcuts --socket wayland-0' \
    >"$work/kwin.log" 2>&1 &
  compositor_started kwin kwin_ready || return 1
  # It offers that protocol only to its own user's programs, whatever the checks.
  start_key_driver "$work/kwin" WAYLAND_DISPLAY="$WAYLAND_DISPLAY"
}
