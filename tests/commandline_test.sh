#!/usr/bin/env bash
# The command line and the missing display, read before any window exists:
# each case runs the program with no display server reachable and checks its
# exit status and what it printed. A window that opened anyway would hang
# until the timeout (status 124); a crash would give 134 (SIGABRT).
set -uo pipefail
# Under a locale that is not UTF-8, as a bare root shell's "C", Qt adds four
# lines of its own before any of the program's; the cases count the program's.
export LC_ALL=C.UTF-8

pelkin=${1:?usage: $0 PATH_TO_PELKIN}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A display number with no server behind it.
free_display=:
for n in 99 199 299 399; do
  [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || { free_display=:$n; break; }
done

# Counts the case NAME as failed when it found problems, and shows what the
# program printed.
report() {
  if ((${#problems[@]})); then
    failures=$((failures + 1))
    echo "FAIL: $1"
    printf '  %s\n' "${problems[@]}"
    for stream in stdout stderr; do
      [[ -e $work/$stream ]] && sed "s/^/  $stream: /" "$work/$stream"
    done
  else
    echo "ok: $1"
  fi
}

# name | environment (KEY=VALUE ..., or -) | arguments | expected status | stream | pattern (grep -E)
cases=(
  "help|-|--help|0|stdout|^Usage: .*pelkin \[options\]"
  "help, single dash|-|-h|0|stdout|--version"
  "help, question mark|-|-?|0|stdout|^Usage: "
  "version|-|--version|0|stdout|^Pelkin [0-9]+\.[0-9]+$"
  "version names the licence|-|-v|0|stdout|^License GPL-3\.0-or-later"
  "unknown long option|-|--frobnicate|2|stderr|^pelkin: Unknown option 'frobnicate'\.$"
  "unknown option shows the usage|-|--frobnicate|2|stderr|^Usage: "
  "unknown short options|-|-xz|2|stderr|^pelkin: Unknown option"
  "missing value of a Qt option|-|-platform|2|stderr|^pelkin: Missing value after '-platform'\.$"
  "an argument|-|12+3|2|stderr|^pelkin: unexpected argument '12\+3'$"
  "bad option wins over a display check|DISPLAY=$free_display|--nope|2|stderr|^pelkin: Unknown option"
  "no X server at DISPLAY|DISPLAY=$free_display||1|stderr|^pelkin: cannot open a window: no X server answers at DISPLAY=$free_display and WAYLAND_DISPLAY is not set$"
  "neither variable set|-||1|stderr|^pelkin: cannot open a window: DISPLAY is not set and WAYLAND_DISPLAY is not set$"
  "no Wayland compositor|WAYLAND_DISPLAY=pelkin-test-none XDG_RUNTIME_DIR=$work||1|stderr|no Wayland compositor answers at WAYLAND_DISPLAY=pelkin-test-none"
  "xcb chosen by the variable|QT_QPA_PLATFORM=xcb DISPLAY=$free_display||1|stderr|no X server answers at DISPLAY=$free_display \(platform xcb\)$"
  "xcb chosen by the option|WAYLAND_DISPLAY=x|-platform xcb|1|stderr|DISPLAY is not set \(platform xcb\)$"
  "-display names the server|-|-display $free_display|1|stderr|no X server answers at -display $free_display "
  "Qt options pass through to --version|-|-platform offscreen -style=fusion -reverse --version|0|stdout|^Pelkin "
)

for row in "${cases[@]}"; do
  IFS='|' read -r name envs args want stream pattern <<<"$row"
  [[ $envs == - ]] && envs=
  # shellcheck disable=SC2086 # the environment and the arguments are word lists
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM $envs \
    timeout 20 "$pelkin" $args >"$work/stdout" 2>"$work/stderr"
  got=$?
  problems=()
  ((got == want)) || problems+=("exit status $got, expected $want")
  grep -qE -- "$pattern" "$work/$stream" || problems+=("$stream does not match /$pattern/")
  if [[ $want == 1 ]] && (($(wc -l <"$work/stderr") != 1)); then
    problems+=("stderr has $(wc -l <"$work/stderr") lines, expected 1")
  fi
  report "$name (pelkin $args)"
done

# An answer that cannot be written is a failure said on stderr, never a silent
# success and never a death by SIGPIPE (status 141).
# name | arguments | where stdout goes (closed, full, unread pipe) | pattern of the one stderr line
write_cases=(
  "help to a closed stdout|--help|closed|^pelkin: cannot write to standard output: Bad file descriptor$"
  "version to a closed stdout|--version|closed|^pelkin: cannot write to standard output: Bad file descriptor$"
  "help to a full device|--help|full|^pelkin: cannot write to standard output: No space left on device$"
  "version to a full device|-v|full|^pelkin: cannot write to standard output: No space left on device$"
  "help into a pipe nobody reads|-h|unread pipe|^pelkin: cannot write to standard output: Broken pipe$"
  "version into a pipe nobody reads|--version|unread pipe|^pelkin: cannot write to standard output: Broken pipe$"
)
# Runs the command with stdout in a pipe whose reading end is already closed,
# and SIGPIPE at its default, which kills, as in a shell pipeline.
into_unread_pipe() {
  python3 -c 'import os, signal, sys
signal.signal(signal.SIGPIPE, signal.SIG_DFL)
r, w = os.pipe()
os.close(r)
os.dup2(w, 1)
os.execvp(sys.argv[1], sys.argv[1:])' "$@"
}
rm -f "$work/stdout"
for row in "${write_cases[@]}"; do
  IFS='|' read -r name args target pattern <<<"$row"
  command=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$pelkin" "$args")
  case $target in
    closed) "${command[@]}" >&- 2>"$work/stderr" ;;
    full) "${command[@]}" >/dev/full 2>"$work/stderr" ;;
    "unread pipe") into_unread_pipe "${command[@]}" 2>"$work/stderr" ;;
  esac
  got=$?
  problems=()
  ((got == 1)) || problems+=("exit status $got, expected 1")
  (($(wc -l <"$work/stderr") == 1)) || problems+=("stderr has $(wc -l <"$work/stderr") lines, expected 1")
  grep -qE -- "$pattern" "$work/stderr" || problems+=("stderr does not match /$pattern/")
  report "$name (pelkin $args)"
done

# Qt's own options reach QApplication: with the offscreen platform the window
# opens, so the program is still running when the timeout ends it.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
  timeout 3 "$pelkin" -style fusion -reverse >/dev/null 2>"$work/stderr"
got=$?
if ((got == 124)); then
  echo "ok: Qt options open the window offscreen"
else
  failures=$((failures + 1))
  echo "FAIL: Qt options open the window offscreen: exit status $got, expected 124 (still running)"
  sed 's/^/  stderr: /' "$work/stderr"
fi

((failures == 0))
