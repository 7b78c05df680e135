#!/usr/bin/env bash
# The real screen reader: Orca with a silent speech-dispatcher, a window manager,
# the session bus and the accessibility bus in a private X server; orca_check.py
# types into pelkin and reads what Orca said from its debug log.
set -euo pipefail

pelkin=${1:?usage: $0 PATH_TO_PELKIN}

# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
require orca Xvfb xdotool dbus-run-session openbox orca speech-dispatcher unshare /usr/bin/python3

start_xvfb || exit 1

# A private home: Orca's settings, speech-dispatcher's and libao's start empty
# and nothing of the user's is read or written.
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher/modules" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
export GSETTINGS_BACKEND=memory LC_ALL=C.UTF-8 LANG=C.UTF-8
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0

# Speech goes to a synthesiser that says nothing, through libao's null driver.
echo default_driver=null >"$HOME/.libao"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
AudioOutputMethod "libao"
AddModule "silent" "sd_generic" "silent.conf"
DefaultModule silent
CONF
cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/silent.conf" <<'CONF'
GenericExecuteSynth "true"
AddVoice "en" "MALE1" "silent"
CONF

# PELKIN_ORCA_KEEP=DIR keeps Orca's whole log and the session's files there.
on_exit() {
  [[ -z ${PELKIN_ORCA_KEEP:-} ]] || cp -r "$work" "$PELKIN_ORCA_KEEP"
}

# Orca does not start while another Orca of the same user runs anywhere on the
# machine, as pgrep finds it: the session runs in a PID namespace of its own,
# with a /proc of its own where no other process shows, and ends with it.
# Without root that takes a user namespace too, where the user stays itself.
isolated=(unshare --pid --fork --kill-child --mount-proc)
((EUID == 0)) || isolated=(unshare --user --map-current-user --pid --fork --kill-child --mount-proc)
if ! "${isolated[@]}" true 2>"$work/unshare.log"; then
  echo "orca: no PID namespace of its own ($(head -n 1 "$work/unshare.log")): another Orca of this user would stop this one" >&2
  isolated=()
fi
"${isolated[@]}" dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/orca_check.py" "$pelkin" "$work" \
  2>"$work/session.log" ||
  { status=$?; grep -v '^dbus-daemon' "$work/session.log" >&2; exit "$status"; }
