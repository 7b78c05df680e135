#!/usr/bin/env bash
# The real program in a real X server on its own session bus with the
# accessibility bus, read over AT-SPI by atspi_check.py: what a screen reader
# finds (display), or each menu item and dialog by mouse and keyboard (menus).
set -euo pipefail

pelkin=${1:?usage: $0 PATH_TO_PELKIN [display|menus]}
check=${2:-display}
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
  { echo "atspi: Debian's python3 lacks the AT-SPI bindings (./pelkin-dev installs them)" >&2; exit 1; }

# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
require atspi Xvfb xdotool xclip dbus-run-session /usr/bin/python3

start_xvfb || exit 1
export LC_ALL=C.UTF-8 LANG=C.UTF-8
# Qt talks to the accessibility bus without a desktop's setting asking for it.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0

dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/atspi_check.py" "$pelkin" "$check" 2>"$work/session.log" ||
  { status=$?; grep -v '^dbus-daemon' "$work/session.log" >&2; exit "$status"; }
