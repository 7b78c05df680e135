#!/usr/bin/env bash
# Start-up time (start to window mapped) and resident memory once shown, for pelkin
# and for a minimal Qt Widgets window of the same size, bare and with one line of
# text, in one Xvfb, runs interleaved.
#   startup.sh PELKIN MINIMAL_WINDOW MAPWATCH [RUNS]
set -euo pipefail
pelkin=${1:?usage: $0 PELKIN MINIMAL_WINDOW MAPWATCH [RUNS]}
minimal=${2:?}
mapwatch=${3:?}
runs=${4:-21}

# shellcheck source=../tests/e2e/xvfb.sh
source "$(dirname "$0")/../tests/e2e/xvfb.sh"

start_xvfb -noreset || exit 1
export LC_ALL=C.UTF-8

# One warm-up each, so all read their libraries from the page cache.
programs=(pelkin minimal text)
declare -A command=([pelkin]="$pelkin" [minimal]="$minimal" [text]="$minimal text")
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

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
declare -A ms kib
for name in "${programs[@]}"; do
  ms[$name]=$(cut -d' ' -f1 "$work/$name" | median)
  kib[$name]=$(cut -d' ' -f2 "$work/$name" | median)
done
printf '%-26s %14s %14s\n' "median of $runs runs" "start to map" "RSS shown"
printf '%-26s %11.1f ms %11d KiB\n' \
  pelkin "${ms[pelkin]}" "${kib[pelkin]}" \
  "minimal window" "${ms[minimal]}" "${kib[minimal]}" \
  "minimal window with text" "${ms[text]}" "${kib[text]}"
for base in minimal text; do
  awk -v pm="${ms[pelkin]}" -v bm="${ms[$base]}" -v pk="${kib[pelkin]}" -v bk="${kib[$base]}" -v name="pelkin vs $base" \
    'BEGIN { printf "%-26s %+13.1f%% %+13.1f%%\n", name, 100 * (pm / bm - 1), 100 * (pk / bk - 1) }'
done
