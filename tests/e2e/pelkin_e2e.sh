#!/usr/bin/env bash
# The real program in a real X server: types a calculation with real key events,
# copies the display with Ctrl+C and reads the clipboard, under a "," locale and
# a "." locale; then pastes from a clipboard owner that never answers and fails
# when the window stays frozen longer than one clipboard timeout allows.
# Every wait is on a condition with a deadline; nothing sleeps blind.
set -euo pipefail

usage="usage: $0 PATH_TO_PELKIN PATH_TO_TFPELKIN_UI PATH_TO_SILENTOWNER"
pelkin=${1:?$usage}
form=${2:?$usage}
silentowner=${3:?$usage}
for tool in Xvfb xdotool xclip localedef; do
  command -v "$tool" >/dev/null || { echo "e2e: $tool is missing (./pelkin-dev installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
pelkin_pid=
owner_pid=
cleanup() {
  for pid in $owner_pid $pelkin_pid $xvfb_pid; do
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

# The first FIELD (x, y, width, height) at or after the widget NAME in the main
# window's form.
form_value() {
  awk -v widget="name=\"$1\"" -v field="<$2>" \
    'index($0, widget) { found = 1 } found && index($0, field) { gsub(/[^0-9]/, ""); print; exit }' "$form"
}

clipboard_is() {
  [[ "$(timeout 2 xclip -selection clipboard -o 2>/dev/null)" == "$1" ]]
}

# The same for timing: a reading that the silent owner holds up is cut short.
clipboard_now_is() {
  [[ "$(timeout 0.2 xclip -selection clipboard -o 2>/dev/null)" == "$1" ]]
}

window_gone() {
  ! kill -0 "$pelkin_pid" 2>/dev/null
}

# Starts pelkin under LOCALE and focuses its window, whose id goes to $window.
start() {
  local locale=$1
  LC_ALL=$locale LANG=$locale "$pelkin" 2>"$work/pelkin.log" &
  pelkin_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pelkin V ') ||
    { echo "e2e: no window under $locale" >&2; cat "$work/pelkin.log" >&2; return 1; }
  window=${window%%$'\n'*}
  timeout 10 xdotool windowfocus --sync "$window"
}

# Alt+X chooses E&xit.
finish() {
  local locale=$1
  timeout 10 xdotool key alt+x
  poll 100 window_gone || { echo "e2e: Exit did not end pelkin under $locale" >&2; return 1; }
  local status=0
  wait "$pelkin_pid" || status=$?
  pelkin_pid=
  [[ $status == 0 ]] || { echo "e2e: pelkin ended with $status under $locale" >&2; cat "$work/pelkin.log" >&2; return 1; }
}

# run LOCALE EXPECTED CONVERTED: 12 , 5 . 5 + 3 Enter, where only the locale's
# separator counts; then 100 DEM => EUR.
run() {
  local locale=$1 expected=$2 converted=$3 window
  start "$locale"
  timeout 10 xdotool key --delay 15 Escape 1 2 comma 5 period 5 KP_Add 3 Return ctrl+c
  if ! poll 100 clipboard_is "$expected"; then
    echo "e2e: under $locale the clipboard holds '$(timeout 2 xclip -selection clipboard -o 2>&1)', expected '$expected'" >&2
    return 1
  fi
  # 100 DEM into euros through the real "DEM => EUR" button, found from the
  # form: its place in the key panel, the panel's place in the client area, and
  # the client area at the bottom of the window, below the menu bar.
  local height x y
  height=$(timeout 10 xdotool getwindowgeometry --shell "$window" | sed -n 's/^HEIGHT=//p')
  x=$(($(form_value Panel2 x) + $(form_value dmeuro x) + $(form_value dmeuro width) / 2))
  y=$((height - $(form_value client height) + $(form_value Panel2 y) + $(form_value dmeuro y) +
       $(form_value dmeuro height) / 2))
  timeout 10 xdotool key --delay 15 Escape 1 0 0
  timeout 10 xdotool mousemove --window "$window" "$x" "$y" click 1
  timeout 10 xdotool key ctrl+c
  if ! poll 100 clipboard_is "$converted"; then
    echo "e2e: under $locale 100 DEM gave '$(timeout 2 xclip -selection clipboard -o 2>&1)', expected '$converted'" >&2
    return 1
  fi
  finish "$locale"
  echo "e2e: $locale gives '$expected' and '$converted'"
}

# Starts the clipboard owner that never answers; it holds the clipboard until
# the window's next Copy takes it back.
silence_clipboard() {
  "$silentowner" >"$work/owner" 2>"$work/owner.log" &
  owner_pid=$!
  poll 100 grep -qsx owner "$work/owner" ||
    { echo "e2e: the silent owner did not take the clipboard" >&2; cat "$work/owner.log" >&2; return 1; }
}

quiet_clipboard() {
  kill "$owner_pid"
  wait "$owner_pid" 2>/dev/null || true
  owner_pid=
}

milliseconds_since() {
  echo $((($(date +%s%N) - $1) / 1000000))
}

dialog_gone() {
  ! xdotool search --onlyvisible --name '^Rate per Euro' >/dev/null 2>&1
}

# Ctrl+V while the clipboard's owner never answers, in the window and in the
# add-currency dialog's rate field: the keys typed behind it wait for the paste,
# so the time until they take effect is the freeze. One clipboard timeout is
# 5 s; a paste may cost one, not one per question it asks.
paste_from_silent_owner() {
  local locale=C.UTF-8 window started window_wait dialog_wait
  start "$locale"

  silence_clipboard
  started=$(date +%s%N)
  timeout 10 xdotool key --delay 15 Escape 7 ctrl+v Escape 8 ctrl+c
  poll 300 clipboard_now_is "8 " ||
    { echo "e2e: the window did not answer within 30 s of a paste from a silent owner" >&2; return 1; }
  window_wait=$(milliseconds_since "$started")
  quiet_clipboard

  silence_clipboard
  timeout 10 xdotool key alt+a
  local dialog
  dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Rate per Euro') ||
    { echo "e2e: Alt+A opened no add-currency dialog" >&2; return 1; }
  timeout 10 xdotool windowfocus --sync "${dialog%%$'\n'*}"
  started=$(date +%s%N)
  # Esc cancels the dialog once the paste has ended.
  timeout 10 xdotool key --delay 15 ctrl+v Escape
  poll 300 dialog_gone ||
    { echo "e2e: the dialog did not answer within 30 s of a paste from a silent owner" >&2; return 1; }
  dialog_wait=$(milliseconds_since "$started")
  quiet_clipboard
  # Without a window manager the focus does not return by itself.
  timeout 10 xdotool windowfocus --sync "$window"

  finish "$locale"
  echo "e2e: a paste from a silent clipboard owner froze the window for $window_wait ms, the dialog for $dialog_wait ms"
  ((window_wait <= 6000 && dialog_wait <= 6000)) || { echo "e2e: that is more than 6 s" >&2; return 1; }
}

run "$comma_locale" "15,55 " "51,1291881196218 "
run C.UTF-8 "128.5 " "51.1291881196218 "
paste_from_silent_owner
