#!/usr/bin/env bash
# Start-up of pelkin next to windows of Qt Widgets, in one Xvfb, runs interleaved:
# the time from the start to the window mapped, the resident memory once shown,
# the processor time used by then and the processor time used to the mapping.
#   minimal: an empty window of the same size, bare and with one line of text;
#   plain:   the floor, a plain window with the same menus, display and keys.
# With PELKIN_BEFORE, another build of pelkin joins each round, and pelkin is
# also given against it; ratios are medians of each round's own ratio.
#   startup.sh PELKIN MINIMAL_WINDOW PLAIN_WINDOW MAPWATCH [RUNS] [PELKIN_BEFORE]
set -euo pipefail
pelkin=${1:?usage: $0 PELKIN MINIMAL_WINDOW PLAIN_WINDOW MAPWATCH [RUNS] [PELKIN_BEFORE]}
minimal=${2:?}
plain=${3:?}
mapwatch=${4:?}
runs=${5:-21}
before=${6:-}

# shellcheck source=../tests/e2e/xvfb.sh
source "$(dirname "$0")/../tests/e2e/xvfb.sh"

start_xvfb -noreset || exit 1
export LC_ALL=C.UTF-8

programs=(pelkin minimal text plain)
declare -A command=([pelkin]="$pelkin" [minimal]="$minimal" [text]="$minimal text" [plain]="$plain")
if [[ -n $before ]]; then
  programs+=(before)
  command[before]=$before
fi
# One warm-up each, so all read their libraries from the page cache.
for name in "${programs[@]}"; do
  # shellcheck disable=SC2086
  "$mapwatch" ${command[$name]} >/dev/null
done
for ((i = 0; i < runs; i++)); do
  for name in "${programs[@]}"; do
    # shellcheck disable=SC2086
    "$mapwatch" ${command[$name]} >>"$work/$name"
  done
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# Column 1 the time to map, 2 the memory, 3 and 4 the processor time shown and mapped.
column() { cut -d' ' -f"$2" "$work/$1" | median; }
# The median over the rounds of pelkin's figure against the other's, in per cent.
paired() {
  paste -d' ' "$work/pelkin" "$work/$1" | awk -v c="$2" '{ print 100 * ($c / $(c + NF / 2) - 1) }' | median
}

printf '%-26s %14s %14s %14s %14s\n' "median of $runs runs" "start to map" "RSS shown" "CPU shown" "CPU to map"
for name in "${programs[@]}"; do
  case $name in
    pelkin) label=pelkin ;;
    minimal) label="minimal window" ;;
    text) label="minimal window with text" ;;
    plain) label="plain window (the floor)" ;;
    before) label="pelkin before" ;;
  esac
  printf '%-26s %11.1f ms %10d KiB %11.1f ms %11.1f ms\n' "$label" "$(column "$name" 1)" "$(column "$name" 2)" \
    "$(column "$name" 3)" "$(column "$name" 4)"
done
echo "paired, pelkin against:"
for name in "${programs[@]:1}"; do
  printf '%-26s %+13.1f%% %+13.1f%% %+13.1f%% %+13.1f%%\n' "$name" "$(paired "$name" 1)" "$(paired "$name" 2)" \
    "$(paired "$name" 3)" "$(paired "$name" 4)"
done
