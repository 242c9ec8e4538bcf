#!/usr/bin/env bash
# Checks that the C++ sources under src, tests, benchmarks, fuzz and examples are
# formatted with the repository's .clang-format (clang-format 14, as Debian 12 has it);
# with --fix, formats them in place instead.
set -euo pipefail

cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format}

mapfile -d '' files < <(git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
    'benchmarks/*.cpp' 'benchmarks/*.h' 'fuzz/*.cpp' 'fuzz/*.h' 'examples/*.cpp' 'examples/*.h')

if [ "${1:-}" = "--fix" ]; then
    "$clang_format" -i "${files[@]}"
    exit 0
fi

if ! "$clang_format" --dry-run --Werror "${files[@]}"; then
    echo "Some C++ sources are not formatted with .clang-format; fix them with:" >&2
    echo "    scripts/check-format.sh --fix" >&2
    exit 1
fi
echo "${#files[@]} C++ sources formatted"
