#!/usr/bin/env bash
# What a screen reader finds: the real program in a real X server on its own
# session bus with the accessibility bus, read over AT-SPI by atspi_check.py.
set -euo pipefail

pelkin=${1:?usage: $0 PATH_TO_PELKIN}
for tool in Xvfb xdotool dbus-run-session /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "atspi: $tool is missing (./pelkin-dev installs it)" >&2; exit 1; }
done
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
  { echo "atspi: Debian's python3 lacks the AT-SPI bindings (./pelkin-dev installs them)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [[ -n $xvfb_pid ]] && { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' TERM INT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>"$work/xvfb.log" &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "atspi: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export LC_ALL=C.UTF-8 LANG=C.UTF-8
# Qt talks to the accessibility bus without a desktop's setting asking for it.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0

dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/atspi_check.py" "$pelkin" 2>"$work/session.log" ||
  { status=$?; grep -v '^dbus-daemon' "$work/session.log" >&2; exit "$status"; }
