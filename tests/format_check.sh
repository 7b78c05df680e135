#!/bin/sh
# Fails on a C++ file of the source tree that clang-format, reading the tree's
# .clang-format, would write otherwise; prints what it would change.
root=${1:?usage: format_check.sh SOURCE_DIR}
command -v clang-format >/dev/null 2>&1 || { echo "clang-format is not installed"; exit 77; }
# Only tracked files: a build folder inside the tree holds generated code.
files=$(git -C "$root" ls-files -- '*.cpp' '*.h' 2>/dev/null) ||
    { echo "$root is not a git checkout: nothing says which files are the tree's"; exit 77; }
status=0
for file in $files; do
    if ! clang-format --style=file "$root/$file" | diff -u --label "$file" --label "$file (formatted)" "$root/$file" -; then
        status=1
    fi
done
[ $status -eq 0 ] || echo "Run: clang-format -i FILE... (clang-format $(clang-format --version | grep -o '[0-9][0-9.]*' | head -1))"
exit $status
