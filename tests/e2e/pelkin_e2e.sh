#!/usr/bin/env bash
# The real program in a real X server, driven by real key events as a user
# types them, one test a run:
#   locales: types a calculation and a conversion, pastes a spreadsheet's
#     cell with its line break, copies the display with Ctrl+C and reads the
#     clipboard, under a "," locale and a "." locale;
#   failing-pastes: pastes from clipboard owners that fail in different ways
#     and from ones that answer just inside and just past the clipboard
#     timeout or list their formats just inside and past the reader's bound,
#     and fails when the window stays frozen longer than one clipboard
#     timeout allows or a failed paste changes the calculation.
# Every wait is on a condition with a deadline; nothing sleeps blind.
set -euo pipefail

usage="usage: $0 PATH_TO_PELKIN locales | PATH_TO_PELKIN failing-pastes PATH_TO_SILENTOWNER"
pelkin=${1:?$usage}
check=${2:?$usage}
case $check in
  locales) ;;
  failing-pastes) silentowner=${3:?$usage} ;;
  *) echo "$usage" >&2; exit 2 ;;
esac

# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
require e2e Xvfb xdotool xclip xwininfo localedef
# Qt's libraries keep no frame pointers, so only full stacks name the Qt code
# that a suppression speaks of. They slow every allocation: the Wayland test,
# which watches no leaks, goes without.
export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}fast_unwind_on_malloc=0
pelkin_pid=
owner_pid=
shown=
on_exit() {
  local status=$1
  # A failure says what the program and the owner were doing.
  if ((status != 0)); then
    if [[ -n $pelkin_pid ]] && ! kill -0 "$pelkin_pid" 2>/dev/null; then
      echo "e2e: pelkin is no longer running" >&2
    fi
    echo "e2e: the focus is on '$(timeout 2 xdotool getwindowfocus getwindowname 2>&1)'" >&2
    [[ -n $owner_pid ]] && echo "e2e: the owner said: $(tr '\n' ' ' <"$work/owner")" >&2
    for log in pelkin.log owner.log; do
      [[ -s $work/$log ]] && { echo "e2e: $log:" >&2; tail -n 40 "$work/$log" >&2; }
    done
  fi
  for pid in $owner_pid $pelkin_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}

# -noreset keeps the server's state while one program ends and the next starts.
start_xvfb -noreset || exit 1

# A German locale, made privately when the system has none.
comma_locale=de_DE.UTF-8
make_comma_locale() {
  locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8' && return 0
  mkdir -p "$work/locales"
  localedef -i de_DE -f UTF-8 "$work/locales/$comma_locale" 2>"$work/localedef.log" ||
    { echo "e2e: cannot make $comma_locale" >&2; cat "$work/localedef.log" >&2; return 1; }
  export LOCPATH="$work/locales"
}

clipboard_is() {
  [[ "$(timeout 2 xclip -selection clipboard -o 2>/dev/null)" == "$1" ]]
}

# The same for timing: a reading that the silent owner holds up is cut short.
clipboard_now_is() {
  [[ "$(timeout 0.2 xclip -selection clipboard -o 2>/dev/null)" == "$1" ]]
}

# Sets $shown to the first shown window whose name matches PATTERN. A search
# fails outright when another client's window dies while it looks, so it is
# polled, never run once with --sync.
shown_window() {
  shown=$(timeout 2 xdotool search --onlyvisible --name "$1" 2>/dev/null) && [[ -n $shown ]] &&
    shown=${shown%%$'\n'*}
}

window_gone() {
  ! kill -0 "$pelkin_pid" 2>/dev/null
}

# Starts pelkin under LOCALE and focuses its window, whose id goes to $window.
start() {
  local locale=$1
  LC_ALL=$locale LANG=$locale "$pelkin" 2>"$work/pelkin.log" &
  pelkin_pid=$!
  poll 20 shown_window '^Pelkin V ' ||
    { echo "e2e: no window under $locale" >&2; cat "$work/pelkin.log" >&2; return 1; }
  window=$shown
  timeout 10 xdotool windowfocus --sync "$window"
}

# Alt+X chooses E&xit.
finish() {
  local locale=$1
  timeout 10 xdotool key alt+x
  poll 10 window_gone || { echo "e2e: Exit did not end pelkin under $locale" >&2; return 1; }
  local status=0
  wait "$pelkin_pid" || status=$?
  pelkin_pid=
  [[ $status == 0 ]] || { echo "e2e: pelkin ended with $status under $locale" >&2; cat "$work/pelkin.log" >&2; return 1; }
}

# copy_text TEXT: TEXT on the clipboard, offered as text, until the window's
# next Copy takes it.
copy_text() {
  printf '%s' "$1" | timeout 10 xclip -selection clipboard -t UTF8_STRING >/dev/null 2>&1
}

# run LOCALE EXPECTED CONVERTED CELL SUM: 12 , 5 . 5 + 3 Enter, where only the
# locale's separator counts; then 100 DEM => EUR; then 5 + the pasted CELL.
run() {
  local locale=$1 expected=$2 converted=$3 cell=$4 sum=$5 window
  start "$locale"
  timeout 10 xdotool key --delay 15 Escape 1 2 comma 5 period 5 KP_Add 3 Return ctrl+c
  if ! poll 10 clipboard_is "$expected"; then
    echo "e2e: under $locale the clipboard holds '$(timeout 2 xclip -selection clipboard -o 2>&1)', expected '$expected'" >&2
    return 1
  fi
  # 100 DEM into euros by the key that "DEM => EUR" names in its tooltip.
  timeout 10 xdotool key --delay 15 Escape 1 0 0 ctrl+Right ctrl+c
  if ! poll 10 clipboard_is "$converted"; then
    echo "e2e: under $locale 100 DEM gave '$(timeout 2 xclip -selection clipboard -o 2>&1)', expected '$converted'" >&2
    return 1
  fi
  # The reading drops the line break at the end, as $(...) does.
  copy_text "$cell"
  poll 10 clipboard_is "$(printf '%s' "$cell")" ||
    { echo "e2e: xclip did not take the clipboard" >&2; return 1; }
  timeout 10 xdotool key --delay 15 Escape 5 KP_Add ctrl+v Return ctrl+c
  if ! poll 10 clipboard_is "$sum"; then
    echo "e2e: under $locale 5 + a pasted $(printf '%q' "$cell") = gave" \
         "'$(timeout 2 xclip -selection clipboard -o 2>&1)', expected '$sum'" >&2
    return 1
  fi
  finish "$locale"
  echo "e2e: $locale gives '$expected', '$converted' and '$sum'"
}

# start_owner MODE [TEXT]: a clipboard owner that serves as MODE says (see
# silentowner.cpp); it holds the clipboard until the window's next Copy takes it.
start_owner() {
  local mode=$1
  # Emptied here, not by the redirections: a background command opens its files
  # after the shell has gone on, so the poll below could read the last owner's.
  : >"$work/owner"
  : >"$work/owner.log"
  "$silentowner" "$@" >>"$work/owner" 2>>"$work/owner.log" &
  owner_pid=$!
  poll 10 grep -qsx owner "$work/owner" ||
    { echo "e2e: the $mode owner did not take the clipboard" >&2; cat "$work/owner.log" >&2; return 1; }
}

# The id of the owner's window, as it wrote it.
owner_window() {
  sed -n 's/^window //p' "$work/owner.log"
}

stop_owner() {
  kill "$owner_pid" 2>/dev/null || true
  wait "$owner_pid" 2>/dev/null || true
  owner_pid=
}

# The owner has let go of the clipboard: the window copied, or it ended itself.
# Until then nothing else asks it, so the window alone meets its failure.
owner_done() {
  grep -qsx -e lost -e dying "$work/owner"
}

# Ctrl+C has run once the owner let go, so the clipboard holds the display.
display_copied_is() {
  owner_done && clipboard_now_is "$1"
}

milliseconds_since() {
  echo $((($(date +%s%N) - $1) / 1000000))
}

# Asked of the dialog's own window, never of a search: a failed search is not
# a hidden dialog.
dialog_gone() {
  local state
  state=$(xwininfo -id "$1" 2>&1) || true
  [[ $state == *IsUnMapped* || $state == *'No such window'* ]]
}

# Sent a byte every 2 s, the slow owner's text would take 18 s in all.
owner_text() {
  if [[ $1 == slowincr ]]; then echo 12345678; else echo 4; fi
}

# One clipboard timeout is 5 s. A failed paste may cost one, and the presses
# queued behind it nothing; the faults cost whole timeouts more (a paste that
# waits again for each press queued behind it, or a wait that starts over with
# each piece). So the limit sits a second below two timeouts, far above what a
# loaded machine adds to one by slowing the keys around it.
freeze_limit_ms=9000

# paste_fails MODE PRESSES: 5 + Ctrl+V (PRESSES times) 3 = while the owner
# fails; the keys typed behind the pastes wait for them, so the time until the
# result is copied is the freeze. The sum must stay 8: a failed paste changes
# nothing.
paste_fails() {
  local mode=$1 presses=$2 started waited p pastes=()
  start_owner "$mode" "$(owner_text "$mode")"
  for ((p = 0; p < presses; p++)); do pastes+=(ctrl+v); done
  started=$(date +%s%N)
  timeout 10 xdotool key --delay 15 Escape 5 KP_Add "${pastes[@]}" 3 Return ctrl+c
  if ! poll 30 display_copied_is "8 "; then
    echo "e2e: $presses paste(s) from the $mode owner: after 30 s the clipboard holds" \
         "'$(timeout 2 xclip -selection clipboard -o 2>&1)', expected '8 '" >&2
    return 1
  fi
  waited=$(milliseconds_since "$started")
  stop_owner
  echo "e2e: $presses paste(s) from the $mode owner froze the window for $waited ms"
  ((waited < freeze_limit_ms)) || { echo "e2e: that is two clipboard timeouts or more" >&2; return 1; }
}

# The same in the add-currency dialog's rate field: Esc cancels the dialog once
# the paste has ended.
dialog_paste_fails() {
  local mode=$1 window=$2 dialog started waited
  start_owner "$mode" "$(owner_text "$mode")"
  timeout 10 xdotool key alt+a
  poll 20 shown_window '^Rate per Euro' ||
    { echo "e2e: Alt+A opened no add-currency dialog" >&2; return 1; }
  dialog=$shown
  timeout 10 xdotool windowfocus --sync "$dialog"
  started=$(date +%s%N)
  timeout 10 xdotool key --delay 15 ctrl+v Escape
  poll 30 dialog_gone "$dialog" ||
    { echo "e2e: the dialog did not answer within 30 s of a paste from the $mode owner" >&2; return 1; }
  waited=$(milliseconds_since "$started")
  stop_owner
  # Without a window manager the focus does not return by itself.
  timeout 10 xdotool windowfocus --sync "$window"
  echo "e2e: a paste from the $mode owner froze the dialog for $waited ms"
  ((waited < freeze_limit_ms)) || { echo "e2e: that is two clipboard timeouts or more" >&2; return 1; }
  # The window answers keys again, and holds the clipboard as after every other
  # row: the next owner starts from a copy, never from this row's failure.
  timeout 10 xdotool key --delay 15 Escape ctrl+c
  poll 10 clipboard_is "0 " ||
    { echo "e2e: after the dialog the window copied '$(timeout 2 xclip -selection clipboard -o 2>&1)', expected '0 '" >&2
      return 1; }
}

# paste_gives EXPECTED: 5 + Ctrl+V = with a clipboard that works.
paste_gives() {
  local expected=$1
  timeout 10 xdotool key --delay 15 Escape 5 KP_Add ctrl+v Return ctrl+c
  poll 10 clipboard_is "$expected" ||
    { echo "e2e: 5 + paste gave '$(timeout 2 xclip -selection clipboard -o 2>&1)', expected '$expected'" >&2; return 1; }
}

# Owners that never answer, name their formats but send nothing, end in the
# middle, or send so slowly that the text would take far longer than a
# clipboard timeout.
paste_from_failing_owners() {
  local locale=C.UTF-8 window mode
  start "$locale"
  for mode in never formats dies slowincr; do
    paste_fails "$mode" 1
    paste_fails "$mode" 3
    dialog_paste_fails "$mode" "$window"
  done

  # A new owner may get the window id of one that failed moments before: the
  # server gives a new client the place, and so the ids, of the last one gone.
  # It is another copy all the same, and is asked.
  start_owner leaves
  local failed_window
  failed_window=$(owner_window)
  timeout 10 xdotool key --delay 15 Escape 5 KP_Add ctrl+v
  poll 20 grep -qsx left "$work/owner" ||
    { echo "e2e: the window did not ask the leaves owner, or never gave up on it" >&2; return 1; }
  wait "$owner_pid" 2>/dev/null || true
  owner_pid=
  start_owner incr
  if [[ $(owner_window) != "$failed_window" ]]; then
    echo "e2e: the new owner got window $(owner_window), not the failed one's $failed_window;" \
         "another client took its place" >&2
    return 1
  fi
  timeout 10 xdotool key --delay 15 ctrl+v Return ctrl+c
  poll 10 display_copied_is "9 " ||
    { echo "e2e: a paste from a new owner in the failed one's window gave" \
           "'$(timeout 2 xclip -selection clipboard -o 2>&1)', expected '9 '" >&2; return 1; }
  stop_owner

  # The owner that failed copies anew from the same window: it is asked again
  # at once, not taken for the failed one.
  start_owner recopies
  timeout 10 xdotool key --delay 15 Escape 5 KP_Add ctrl+v
  poll 10 grep -qsx recopied "$work/owner" ||
    { echo "e2e: the recopies owner was not asked, or did not copy anew" >&2; return 1; }
  timeout 10 xdotool key --delay 15 ctrl+v Return ctrl+c
  poll 10 clipboard_is "9 " ||
    { echo "e2e: a paste after a new copy gave '$(timeout 2 xclip -selection clipboard -o 2>&1)', expected '9 '" >&2
      return 1; }
  stop_owner

  # Owners that work, asked after the failures: a text sent in pieces, a text
  # in one go, an empty text (no number), and files only (no text at all).
  start_owner incr
  paste_gives "9 "
  stop_owner
  # A text that never ends is only read as far as a number can go: too long
  # for one, it is refused at once like any other, and the sum starts over.
  start_owner endless
  timeout 10 xdotool key --delay 15 Escape 5 KP_Add ctrl+v 3 Return ctrl+c
  poll 10 display_copied_is "3 " ||
    { echo "e2e: 5 + an endless paste 3 = gave '$(timeout 2 xclip -selection clipboard -o 2>&1)', expected '3 '" >&2
      return 1; }
  stop_owner
  # The clipboard timeout from both sides: an owner that answers a second
  # inside it is pasted, one that answers a second past it is not.
  start_owner late 7 4000
  paste_gives "12 "
  stop_owner
  # 5 + = as if Ctrl+V had not been pressed.
  start_owner late 7 6000
  paste_gives "10 "
  stop_owner
  # The reader's bound on a list of formats, 16 MiB, from both sides: the
  # text's format last in a list of exactly 16 MiB is found and pasted; in a
  # list 4 bytes longer it lies past the bound, and no text is offered.
  start_owner targets 7 $((16 << 20))
  paste_gives "12 "
  stop_owner
  start_owner targets 7 $(((16 << 20) + 4))
  paste_gives "10 "
  stop_owner
  copy_text 4
  paste_gives "9 "
  copy_text ""
  paste_gives "error "
  printf 'file:///tmp/a.txt\r\n' | timeout 10 xclip -selection clipboard -t text/uri-list >/dev/null 2>&1
  timeout 10 xdotool key --delay 15 Escape 5 KP_Add ctrl+v 3 Return ctrl+c
  poll 10 clipboard_is "8 " ||
    { echo "e2e: pasting files gave '$(timeout 2 xclip -selection clipboard -o 2>&1)', expected '8 '" >&2; return 1; }

  finish "$locale"
  echo "e2e: failed pastes changed nothing, working ones pasted"
}

case $check in
  locales)
    make_comma_locale
    run "$comma_locale" "15,55 " "51,1291881196218 " $'12,50\n' "17,5 "
    run C.UTF-8 "128.5 " "51.1291881196218 " $'12.50\r\n' "17.5 "
    ;;
  failing-pastes) paste_from_failing_owners ;;
esac
