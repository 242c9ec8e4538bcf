#!/usr/bin/env bash
# Builds the API documentation (the docs target, Doxygen) into build-docs/ and fails on
# any Doxygen warning: an undocumented public member, a reference that does not resolve,
# a command Doxygen does not know. The warnings are printed with their file and line.
set -euo pipefail

cd "$(dirname "$0")/.."
root=$PWD
dir=$root/build-docs
cmake -S "$root" -B "$dir" -DTARVIK_BUILD_TESTS=OFF -DTARVIK_BUILD_EXAMPLES=OFF >/dev/null
log=$dir/doxygen.log
cmake --build "$dir" --target docs >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
if grep -q 'warning:' "$log"; then
    grep 'warning:' "$log" | sed "s|$root/||" >&2
    echo "The API documentation has $(grep -c 'warning:' "$log") Doxygen warnings (above)." >&2
    exit 1
fi
echo "API documentation built without warnings: $dir/docs/html"
