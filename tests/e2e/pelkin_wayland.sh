#!/usr/bin/env bash
# The real program natively on Wayland, under a headless COMPOSITOR (sway,
# mutter or kwin, each with a file of that name that starts it and gives its
# keys and its view of the window): the window maps with the desktop file's app
# id at its fixed size, and where the program draws its own title bar the
# buffer holds the window whole, with the title bar Qt has for GNOME; typed keys
# give results in a "," locale; the keyboard opens and closes the about box and
# adds a currency that converts; Copy and Paste go through the Wayland
# clipboard; an owner that offers text and never writes it leaves the
# calculation as it was and holds the window one clipboard timeout at most, and
# one that dies before it writes leaves it too; a slow start with a DISPLAY that
# never answers comes up; a socket that is no compositor,
# and a compositor that dies, end the program with one line and status 1.
# Every wait is on a condition with a deadline; nothing sleeps blind.
set -euo pipefail

usage="usage: $0 PATH_TO_PELKIN sway|mutter|kwin PATH_TO_TFPELKIN_UI PATH_TO_DESKTOP_FILE"
pelkin=${1:?$usage}
case ${2:-} in
  sway | mutter | kwin) ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
form=${3:?$usage}
desktop=${4:?$usage}

pelkin_env=()
window_geometry=
window_buffer=
# shellcheck source=sway.sh
source "$(dirname "$0")/$2.sh"
require wayland "${compositor_tools[@]}" wl-copy wl-paste setpriv python3 localedef
# Qt 6.4's Wayland plugin drops each copy's QMimeData, with its text, when the
# next copy replaces it, in frames that only full stacks name (which slow this
# test past its waits); the X11 tests watch pelkin's own leaks.
export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}detect_leaks=0
pelkin_pid=
owner_pid=
closer_pid=
on_exit() {
  local status=$1
  if ((status != 0)); then
    for log in pelkin.log "$compositor.log"; do
      [[ -s $work/$log ]] && { echo "wayland: $log:" >&2; said_lines <"$work/$log" | without_plugin_dump | tail -n 20 >&2; }
    done
  fi
  # SIGKILL also ends an owner that is stopped.
  for pid in $owner_pid $pelkin_pid $closer_pid; do
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}

# A German locale, made privately when the system has none.
comma_locale=de_DE.UTF-8
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  mkdir -p "$work/locales"
  localedef -i de_DE -f UTF-8 "$work/locales/$comma_locale" 2>"$work/localedef.log" ||
    { echo "wayland: cannot make $comma_locale" >&2; cat "$work/localedef.log" >&2; exit 1; }
  export LOCPATH="$work/locales"
fi

# The first FIELD (width, height) at or after the widget NAME in the form.
form_value() {
  awk -v widget="name=\"$1\"" -v field="<$2>" \
    'index($0, widget) { found = 1 } found && index($0, field) { gsub(/[^0-9]/, ""); print; exit }' "$form"
}

focused_window() {
  find_window && [[ $window == *' True' ]]
}

# The clipboard, read with a deadline: an owner that never writes holds
# wl-paste. Where wl-paste must first get the focus (mutter) a slow machine
# needs more than a moment.
clipboard_is() {
  [[ "$(timeout 2 wl-paste --no-newline 2>/dev/null | tr -d '\0')" == "$1" ]]
}

# The same for timing: a reading that the silent owner holds up is cut short.
clipboard_now_is() {
  [[ "$(timeout 0.2 wl-paste --no-newline 2>/dev/null)" == "$1" ]]
}

# Keys go where the focus is. Without a data-control protocol (mutter) every
# clipboard reader and writer takes the focus for a moment.
has_focus() {
  poll 10 focused_window || { echo "wayland: the window does not get the focus back (seen: '$window')" >&2; return 1; }
}

# ask WHAT EXPECTED KEY...: Escape, the keys, Ctrl+C; the clipboard must then hold EXPECTED.
ask() {
  local what=$1 expected=$2
  shift 2
  goes_on "$what" "$expected" -k Escape "$@"
}

# goes_on WHAT EXPECTED KEY...: as ask, but on from the calculation as it stands.
# mutter takes a copy only from the client with the keyboard's focus, and each
# wl-paste takes the focus: a reading started before a slow program has copied
# makes its copy go nowhere.
goes_on() {
  local what=$1 expected=$2 before
  shift 2
  has_focus
  before=$(copies)
  keys "$@" -M ctrl c -m ctrl
  if [[ -n $before ]]; then
    poll 10 copied_since "$before" || { echo "wayland: $what: the program did not copy within 10 s" >&2; return 1; }
  fi
  poll 10 clipboard_is "$expected" ||
    { echo "wayland: $what gave '$(timeout 0.5 wl-paste --no-newline 2>&1)', expected '$expected'" >&2; return 1; }
  echo "wayland: $what gives '$expected'"
}

pelkin_gone() {
  ! kill -0 "$pelkin_pid" 2>/dev/null
}

# start_pelkin [VARIABLE=VALUE...]: the program, with the compositor's
# environment and these; a Shift gives the compositor's keyboard the focus
# where it brings one only with its first key.
start_pelkin() {
  env "${pelkin_env[@]}" "$@" LC_ALL=$comma_locale LANG=$comma_locale "$pelkin" 2>"$work/pelkin.log" &
  pelkin_pid=$!
  poll 20 find_window || { echo "wayland: no window (seen: '$window')" >&2; return 1; }
  keys -M shift -m shift
  poll 10 focused_window || { echo "wayland: no focused window (seen: '$window')" >&2; return 1; }
}

# The decoration plugin that Qt loaded, as the first start's log says: none
# where the compositor draws the title bar.
decoration_plugin() {
  sed -n 's|.*/wayland-decoration-client/lib\([^/]*\)\.so" loaded library$|\1|p' "$work/pelkin.log"
}

window_checks() {
  local app_id width height
  app_id=$(basename "$desktop" .desktop)
  read -r id w h _ <<<"$window"
  width=$(form_value client width)
  height=$(form_value client height)
  [[ $id == "$app_id" ]] || { echo "wayland: the app id is '$id', expected '$app_id'" >&2; return 1; }
  # The menu bar sits above the form's client area. Qt 6.4 fixes the size
  # of what is inside its own title bar and frame, Qt 6.8 that of the whole.
  if [[ -z $(decoration_plugin) ]]; then
    ((w == width && h > height))
  else
    ((w >= width && h > height))
  fi || { echo "wayland: the window is ${w}x$h, expected $width wide and more than $height high" >&2; return 1; }
  # A fixed size stays what it is, whatever the compositor asks; a key
  # answered after the request shows that the window has seen it.
  declare -F resize_window >/dev/null && resize_window "$app_id" 600 500
  ask "12+3=" "15 " 1 2 + 3 =
  find_window
  [[ $window == "$id $w $h "* ]] || { echo "wayland: after a resize the window is '$window', expected '$id $w $h'" >&2; return 1; }
  echo "wayland: the window maps as $id, ${w}x$h, focused, and keeps its size"
}

# The lines the program wrote itself, without the protocol trace.
said_lines() {
  grep -v '^\[ *[0-9.]*\] ' || true
}

# The first start's log without what QT_DEBUG_PLUGINS adds: each plugin's
# metadata and the folders searched, which would bury the program's own lines.
without_plugin_dump() {
  grep -v -E '^(qt\.core\.|[[:space:]]|[{}]|$)' || true
}

# Where the client draws its own title bar, its buffers hold the window
# geometry, which holds the fixed size with Qt's frame around it; the log of
# the first start names the decoration plugin Qt loaded: Adwaita's where Qt
# has it (6.8), else the plain one. KWin draws the title bar where it has a
# decoration of its own (Debian 12's always has one) and else answers
# xdg-decoration with client_side (1): Qt then draws the plain one.
title_bar_checks() {
  [[ -n $window_geometry ]] || return 0
  local x y gw gh bw bh w h plugin expected=none
  read -r x y gw gh <<<"$window_geometry"
  read -r bw bh <<<"$window_buffer"
  read -r _ w h _ <<<"$window"
  plugin=$(decoration_plugin)
  echo "wayland: fixed size ${w}x$h, window geometry ${gw}x$gh at $x,$y, buffer ${bw}x$bh, decoration plugin ${plugin:-none}"
  ((gw >= w && gh >= h && bw >= x + gw && bh >= y + gh)) ||
    { echo "wayland: the calculator's face is cut: ${w}x$h in a ${gw}x$gh geometry, in a ${bw}x$bh buffer" >&2; return 1; }
  if [[ $compositor == mutter ]]; then
    expected=bradient
    ! grep -q 'Found metadata in lib .*/wayland-decoration-client/libadwaita\.so,' "$work/pelkin.log" ||
      expected=adwaita
  fi
  if [[ $compositor == kwin ]] &&
    [[ $(grep -o 'zxdg_toplevel_decoration_v1[@#][0-9]*\.configure([0-9]*)' "$work/pelkin.log" | tail -n 1) == *'(1)' ]]; then
    expected=bradient
  fi
  [[ ${plugin:-none} == "$expected" ]] ||
    { echo "wayland: under $compositor Qt loaded the decoration plugin '${plugin:-none}', expected '$expected'" >&2; return 1; }
}

# copy_text [TIMEOUT]: standard input to the clipboard, as text. Left to
# itself, wl-copy types it by its content where xdg-utils is installed, and a
# NUL makes it application/octet-stream, which no text paste asks for.
copy_text() {
  timeout "${1:-10}" wl-copy --type text/plain
}

# The compositor has answered the round trip that wl-copy makes after its copy:
# it has taken the copy, or refused it.
owner_answered() {
  awk '/set_selection\(/ { asked = 1 } asked && /wl_callback[@#][0-9]+\.done\(/ { found = 1 }
    END { exit !found }' "$work/owner.trace"
}

# owner_stopped TEXT: a clipboard owner that offers TEXT and never writes it.
# Without a data-control protocol (mutter, KWin) wl-copy takes the clipboard
# through a surface of its own, which the compositor may leave without the
# focus it needs: another wl-copy then tries. mutter refuses a copy from a
# client that has lost the focus by the time it reads the copy, and wl-paste
# takes the focus too: the clipboard is read once wl-copy's copy is answered.
owner_stopped() {
  local try
  for try in 1 2 3; do
    # Emptied here: a background command opens its files after the shell has
    # gone on, and the last try's answer must not count.
    : >"$work/owner.trace"
    WAYLAND_DEBUG=1 wl-copy --foreground --type text/plain "$1" >/dev/null 2>>"$work/owner.trace" &
    owner_pid=$!
    if poll 5 owner_answered && poll 5 clipboard_is "$1"; then
      kill -STOP "$owner_pid"
      return
    fi
    stop_owner
  done
  echo "wayland: wl-copy did not take the clipboard in $try tries" >&2
  return 1
}

stop_owner() {
  kill -KILL "$owner_pid" 2>/dev/null || true
  wait "$owner_pid" 2>/dev/null || true
  owner_pid=
}

milliseconds_since() {
  echo $((($(date +%s%N) - $1) / 1000000))
}

# copies: how many times the program has copied. Where its protocol is traced,
# the trace says so without reading the clipboard: a reader there needs the
# focus, and each focus that comes back brings the selection anew, which the
# program takes for a new owner.
copies() {
  if [[ ${pelkin_env[*]} == *WAYLAND_DEBUG* ]]; then
    grep -c -- '-> wl_data_device[@#][0-9]*\.set_selection(wl_data_source' "$work/pelkin.log" || true
  fi
}

copied_since() {
  (($(copies) > $1))
}

# typed_in_ms KEY...: Escape, the keys and Ctrl+C, and the time until the
# clipboard holds "8 ", in $typed.
typed=
typed_in_ms() {
  local started before
  has_focus
  before=$(copies)
  started=$(date +%s%N)
  keys -k Escape "$@" -M ctrl c -m ctrl
  if [[ -n $before ]]; then
    poll 30 copied_since "$before" || { echo "wayland: the program did not copy within 30 s" >&2; return 1; }
    typed=$(milliseconds_since "$started")
    poll 10 clipboard_is "8 "
  else
    poll 30 clipboard_now_is "8 " && typed=$(milliseconds_since "$started")
  fi || { echo "wayland: after 30 s the clipboard holds '$(timeout 0.5 wl-paste --no-newline 2>&1)', expected '8 '" >&2
          return 1; }
}

# paste_fails PRESSES LIMIT_MS: 5 + Ctrl+V (PRESSES times) 3 = against the
# stopped owner; the keys behind the pastes wait for them, so the time until
# the result is copied, less that of the same keys with a Shift for each
# paste, is the freeze. The sum must stay 8.
paste_fails() {
  local presses=$1 limit=$2 p pastes=() shifts=() plain
  for ((p = 0; p < presses; p++)); do
    pastes+=(-M ctrl v -m ctrl)
    shifts+=(-M shift -m shift)
  done
  typed_in_ms 5+ "${shifts[@]}" 3=
  plain=$typed
  owner_stopped 42
  typed_in_ms 5+ "${pastes[@]}" 3= || { echo "wayland: that was after $presses paste(s) from a silent owner" >&2; return 1; }
  stop_owner
  echo "wayland: $presses paste(s) from a silent owner froze the window for $((typed - plain)) ms" \
    "($typed ms against $plain ms without them), and 5 + 3 = 8"
  ((typed - plain <= limit)) || { echo "wayland: that is more than $limit ms" >&2; return 1; }
}

# pipes_held: the pipes the program has open; a paste holds one more while it
# waits for the owner's text.
pipes_held() {
  find "/proc/$pelkin_pid/fd" -lname 'pipe:*' 2>/dev/null | wc -l
}

holds_more_pipes_than() {
  (($(pipes_held) > $1))
}

# paste_owner_dies: 5 + Ctrl+V 3 = against an owner that is killed while the
# paste waits for its text, as a program that copied and then quits is; its
# pipe then ends as an empty text's does. The sum must stay 8.
paste_owner_dies() {
  local pipes
  owner_stopped 42
  has_focus
  pipes=$(pipes_held)
  keys -k Escape 5+ -M ctrl v -m ctrl
  poll 10 holds_more_pipes_than "$pipes" ||
    { echo "wayland: the program did not ask the stopped owner for its text" >&2; return 1; }
  stop_owner
  goes_on "5 +, a paste whose owner dies before sending, 3 =" "8 " 3=
}

# paste_gives WHAT EXPECTED: 5 + Ctrl+V = with whatever the clipboard holds.
paste_gives() {
  ask "$1" "$2" 5+ -M ctrl v -m ctrl =
}

# ends_with_one_line NAME PATTERN COMMAND...: the command ends with status 1 and one
# line on stderr that matches PATTERN (grep -E).
ends_with_one_line() {
  local name=$1 want=$2 status=0
  shift 2
  "$@" >/dev/null 2>"$work/stderr" || status=$?
  local problems=()
  ((status == 1)) || problems+=("exit status $status, expected 1")
  (($(wc -l <"$work/stderr") == 1)) || problems+=("stderr has $(wc -l <"$work/stderr") lines, expected 1")
  grep -qE -- "$want" "$work/stderr" || problems+=("stderr does not match /$want/")
  if ((${#problems[@]})); then
    echo "wayland: $name:" >&2
    printf '  %s\n' "${problems[@]}" "stderr: $(cat "$work/stderr")" >&2
    return 1
  fi
  echo "wayland: $name: $(cat "$work/stderr")"
}

start_compositor
start_pelkin QT_DEBUG_PLUGINS=1
window_checks
title_bar_checks
ask "5*0,5=" "2,5 " 5 '*' 0 , 5 =

# About and Add currency from the keyboard. F10 and the arrows reach About,
# whose box Return on OK closes. Alt+A opens the add-currency dialog, where a
# rate, a symbol (in upper case whatever is typed) and Return on OK add XAG at
# 10 per euro, which currency 2 then
# lists last (Up from its first row): 100 DEM are 511,29... XAG.
window_closed() {
  ! window_titled "$1"
}
opens_and_closes() {
  local what=$1 title=$2 opening=$3
  shift 3
  has_focus
  # shellcheck disable=SC2086 # the opening keys are words
  keys $opening
  poll 10 window_titled "$title" || { echo "wayland: $what opened no window titled '$title'" >&2; return 1; }
  keys "$@"
  poll 10 window_closed "$title" || { echo "wayland: $what: the window titled '$title' stays open" >&2; return 1; }
  echo "wayland: $what opens '$title' and closes it"
}
opens_and_closes "F10 to About" "About Pelkin Version " "-k F10 -k Right -k Right -k Right -k Right -k Right -k Right -k Return" \
  -k Return
opens_and_closes "Alt+A" "Rate per Euro" "-M alt a -m alt" 1 0 -k Tab x a g -k Tab -k Return
has_focus
keys -M alt 2 -m alt -k Up -k Return
ask "100 DEM into the added XAG" "511,291881196218 " 1 0 0 -M ctrl -k Right -m ctrl

# Copy and Paste: another client's text, our own copy, a spreadsheet's cell
# with its line break, a text far longer than a number, one whose NUL ends it
# before the rest, and an empty one from an owner that stays: as on X11, that
# is a text, and no number.
printf 4 | copy_text
poll 10 clipboard_is 4
paste_gives "5 + a pasted 4 =" "9 "
ask "12,5 copied, then pasted + 1 =" "13,5 " 1 2 , 5 -M ctrl c -m ctrl -k Escape -M ctrl v -m ctrl + 1 =
printf '12,50\r\n' | copy_text
poll 10 clipboard_is $'12,50\r'
paste_gives "5 + a pasted 12,50 and CR LF =" "17,5 "
head -c 100000000 /dev/zero | tr '\0' 7 | copy_text 30
paste_gives "5 + a pasted 100 MB text" "error "
{ printf '8\0'; head -c 100000000 /dev/zero | tr '\0' x; } | copy_text 30
paste_gives "5 + a pasted 8, NUL and 100 MB =" "13 "
copy_text </dev/null
poll 10 clipboard_is ""
paste_gives "5 + a pasted empty text =" "error "

# One clipboard timeout is 5 s; a paste may cost one, and presses behind it
# against the same owner cost nothing. An owner that dies before it sends
# changes nothing either.
paste_fails 1 5800
paste_fails 3 6800
paste_owner_dies
printf 6 | copy_text
poll 10 clipboard_is 6
paste_gives "5 + a pasted 6 from the next owner =" "11 "

# E&xit after all those pastes ends the program with status 0, within the
# poll's deadline even on a loaded machine: Qt's teardown of its connection
# could hang there. The compositor may have moved the keyboard's focus while
# the clipboard changed hands (Qt then logs a keyboard leave it did not
# expect), and keys go where the focus is.
has_focus
keys -M alt x -m alt
poll 10 pelkin_gone || { echo "wayland: Alt+X did not end pelkin" >&2; exit 1; }
status=0
wait "$pelkin_pid" || status=$?
pelkin_pid=
((status == 0)) || { echo "wayland: after the pastes E&xit ended pelkin with status $status" >&2; exit 1; }
echo "wayland: E&xit after the pastes ends pelkin with status 0"

# A DISPLAY that takes the connection and never answers, as a stale one from
# an ssh session may, under a start as slow as on 1 % of a CPU (10 ms in each
# second, until its window is up or for 25 s), longer than the guard's first
# question: Qt takes up Wayland, so the window comes up and that X display is
# never asked.
stale_display_start() {
  local ready=$work/stale.display asked=$work/stale.connections
  python3 "$(dirname "$0")/xslowlink.py" - "$ready" --silent --log "$asked" &
  closer_pid=$!
  poll 10 test -s "$ready" || { echo "wayland: the silent X display did not start" >&2; return 1; }
  env "${pelkin_env[@]}" DISPLAY="$(<"$ready")" LC_ALL=$comma_locale LANG=$comma_locale "$pelkin" 2>"$work/pelkin.log" &
  pelkin_pid=$!
  local until=$((SECONDS + 25))
  # The window is looked for while the program is stopped, so that looking
  # takes none of its time.
  while ((SECONDS < until)) && kill -STOP "$pelkin_pid" 2>/dev/null && ! find_window; do
    sleep 0.99
    kill -CONT "$pelkin_pid" 2>/dev/null || true
    sleep 0.01
  done
  kill -CONT "$pelkin_pid" 2>/dev/null || true
  poll 20 find_window || {
    echo "wayland: a slow start with a silent DISPLAY: no window (seen: '$window'); it said:" >&2
    said_lines <"$work/pelkin.log" | tail -n 3 >&2
    return 1
  }
  [[ ! -s $asked ]] || { echo "wayland: a slow start asked the X server at DISPLAY=$(<"$ready"), which Qt does not use" >&2; return 1; }
  echo "wayland: a start slowed to 1 % of a CPU, with DISPLAY=$(<"$ready") silent, maps its window, that display unasked"
  kill "$pelkin_pid" "$closer_pid"
  wait "$pelkin_pid" "$closer_pid" 2>/dev/null || true
  pelkin_pid=
  closer_pid=
}
stale_display_start

# A socket that takes the connection and closes it is no compositor.
python3 -c 'import os, socket, sys
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen(8)
while True:
    s.accept()[0].close()' "$work/closes" &
closer_pid=$!
poll 10 test -S "$work/closes"
ends_with_one_line "a socket that accepts and closes" \
  '^pelkin: cannot open a window: (.*no Wayland compositor answers at WAYLAND_DISPLAY=|Qt could not start its default platform$)' \
  env -u QT_QPA_PLATFORMTHEME WAYLAND_DISPLAY="$work/closes" timeout 20 "$pelkin"
# GNOME's Qt theme starts GTK before Qt's platform finds that the socket is no
# compositor, and GTK ends the process itself, with its own words: status 1 all
# the same.
if [[ ${QT_QPA_PLATFORMTHEME:-} == gtk3 ]]; then
  status=0
  env WAYLAND_DISPLAY="$work/closes" timeout 20 "$pelkin" >/dev/null 2>"$work/stderr" || status=$?
  ((status == 1)) ||
    { echo "wayland: under GNOME's theme a socket that accepts and closes gave status $status: $(cat "$work/stderr")" >&2; exit 1; }
  echo "wayland: under GNOME's theme a socket that accepts and closes: status 1, $(grep -c . "$work/stderr") lines"
fi
kill "$closer_pid"
wait "$closer_pid" 2>/dev/null || true
closer_pid=

# The compositor dies under the running program: one line more, whatever Qt
# said before. Under GNOME Qt starts GTK for its theme where that is installed,
# and GTK, which holds a connection of its own, may say its own line about it
# and end the process first: then that one line is GTK's, else the program's
# is the one besides it.
program_said() {
  said_lines | grep -v '^Gdk-Message: ' || true
}

gtk_said() {
  grep -c '^Gdk-Message: ' || true
}

start_pelkin
before=$(program_said <"$work/pelkin.log" | wc -l)
gtk_before=$(gtk_said <"$work/pelkin.log")
stop_compositor
poll 10 pelkin_gone || { echo "wayland: pelkin still runs 10 s after $compositor died" >&2; exit 1; }
status=0
wait "$pelkin_pid" || status=$?
pelkin_pid=
lines=$(($(program_said <"$work/pelkin.log" | wc -l) - before))
gtk_lines=$(($(gtk_said <"$work/pelkin.log") - gtk_before))
((lines == 0 && gtk_lines == 1)) && lines=1
((status == 1 && lines == 1)) ||
  { echo "wayland: after $compositor died pelkin ended with status $status and $lines new lines, expected 1 and 1" >&2
    exit 1; }
echo "wayland: $compositor died: pelkin ended with status 1 and '$(program_said <"$work/pelkin.log" | tail -n 1)'"
