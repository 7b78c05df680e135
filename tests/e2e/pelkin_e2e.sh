#!/usr/bin/env bash
# The real program in a real X server: types a calculation with real key events,
# copies the display with Ctrl+C and reads the clipboard, under a "," locale and
# a "." locale. Every wait is on a condition with a deadline; nothing sleeps blind.
set -euo pipefail

pelkin=${1:?usage: $0 PATH_TO_PELKIN}
for tool in Xvfb xdotool xclip localedef; do
  command -v "$tool" >/dev/null || { echo "e2e: $tool is missing (./pelkin-dev installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
pelkin_pid=
cleanup() {
  for pid in $pelkin_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' TERM INT

# Polls a command until it succeeds or the deadline (in tenths of a second) passes.
poll() {
  local tenths=$1
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Xvfb chooses a free display number and writes it to fd 3; -noreset keeps it
# accepting clients while one program ends and the next starts.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
poll 100 test -s "$work/display" || { echo "e2e: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# A German locale, made privately when the system has none.
comma_locale=de_DE.UTF-8
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  mkdir -p "$work/locales"
  localedef -i de_DE -f UTF-8 "$work/locales/$comma_locale" 2>"$work/localedef.log" ||
    { echo "e2e: cannot make $comma_locale" >&2; cat "$work/localedef.log" >&2; exit 1; }
  export LOCPATH="$work/locales"
fi

clipboard_is() {
  [[ "$(timeout 2 xclip -selection clipboard -o 2>/dev/null)" == "$1" ]]
}

window_gone() {
  ! kill -0 "$pelkin_pid" 2>/dev/null
}

# run LOCALE EXPECTED CONVERTED: 12 , 5 . 5 + 3 Enter, where only the locale's
# separator counts; then 100 DEM => EUR.
run() {
  local locale=$1 expected=$2 converted=$3
  LC_ALL=$locale LANG=$locale "$pelkin" 2>"$work/pelkin.log" &
  pelkin_pid=$!
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pelkin V ') ||
    { echo "e2e: no window under $locale" >&2; cat "$work/pelkin.log" >&2; return 1; }
  window=${window%%$'\n'*}
  timeout 10 xdotool windowfocus --sync "$window"
  timeout 10 xdotool key --delay 15 Escape 1 2 comma 5 period 5 KP_Add 3 Return ctrl+c
  if ! poll 100 clipboard_is "$expected"; then
    echo "e2e: under $locale the clipboard holds '$(timeout 2 xclip -selection clipboard -o 2>&1)', expected '$expected'" >&2
    return 1
  fi
  # 100 DEM into euros through the real "DEM => EUR" button. The window's
  # client area is 230 high below the menu bar; the button sits 58 into the key
  # panel under the 50-high display, 256 from the left, 100 × 25.
  local height
  height=$(timeout 10 xdotool getwindowgeometry --shell "$window" | sed -n 's/^HEIGHT=//p')
  timeout 10 xdotool key --delay 15 Escape 1 0 0
  timeout 10 xdotool mousemove --window "$window" 306 $((height - 230 + 50 + 58 + 12)) click 1
  timeout 10 xdotool key ctrl+c
  if ! poll 100 clipboard_is "$converted"; then
    echo "e2e: under $locale 100 DEM gave '$(timeout 2 xclip -selection clipboard -o 2>&1)', expected '$converted'" >&2
    return 1
  fi
  # Alt+X chooses E&xit.
  timeout 10 xdotool key alt+x
  poll 100 window_gone || { echo "e2e: Exit did not end pelkin under $locale" >&2; return 1; }
  local status=0
  wait "$pelkin_pid" || status=$?
  pelkin_pid=
  [[ $status == 0 ]] || { echo "e2e: pelkin ended with $status under $locale" >&2; cat "$work/pelkin.log" >&2; return 1; }
  echo "e2e: $locale gives '$expected' and '$converted'"
}

run "$comma_locale" "15,55 " "51,1291881196218 "
run C.UTF-8 "128.5 " "51.1291881196218 "
