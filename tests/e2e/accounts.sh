#!/usr/bin/env bash
# accounts.sh save|compare DIR: the machine's users and groups, as /etc/passwd
# and /etc/group hold them, saved into DIR before the tests that run a server as
# another user, and compared after them: a test that adds a user or a group to
# the machine, or takes one away, fails here.
set -euo pipefail

usage="usage: $0 save|compare DIR"
dir=${2:?$usage}
files=(/etc/passwd /etc/group)

case ${1:-} in
  save)
    rm -rf "$dir"
    mkdir -p "$dir"
    cp "${files[@]}" "$dir/"
    sha256sum "${files[@]}" >"$dir/sums"
    ;;
  compare)
    # Run alone, without the tests it watches, it has nothing to compare.
    [[ -s $dir/sums ]] || { echo "accounts: nothing saved in $dir; run it with the tests it watches"; exit 77; }
    status=0
    if ! sha256sum --quiet --check "$dir/sums" >&2; then
      for file in "${files[@]}"; do diff -u "$dir/${file##*/}" "$file" >&2 || true; done
      status=1
    fi
    rm -rf "$dir"
    ((status == 0)) || exit 1
    echo "accounts: ${files[*]} are as they were before"
    ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
