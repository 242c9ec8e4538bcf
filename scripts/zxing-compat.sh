#!/usr/bin/env bash
# Builds the toolkit against other versions of ZXing-C++ than the system's and runs the
# whole test suite against each: ./scripts/zxing-compat.sh [VERSION...], by default every
# zxing-cpp-VERSION folder of the third-party sources (TARVIK_THIRD_PARTY, by default
# ../shared/third-party beside the checkout). The sources are only read: a 2.x library is
# built and installed under build/zxing-compat/VERSION/, the toolkit beside it; from 3.0
# on, the toolkit's build compiles the library into itself there.
set -euo pipefail

cd "$(dirname "$0")/.."
root=$PWD
third_party=${TARVIK_THIRD_PARTY:-$root/../shared/third-party}
# As the build reports source folders: without ".." or links.
[ -d "$third_party" ] && third_party=$(cd "$third_party" && pwd -P)
out=$root/build/zxing-compat
# At most TARVIK_JOBS compile and test jobs at a time (default: one per core).
jobs=${TARVIK_JOBS:-$(nproc)}

step() {
    echo
    echo "== $* ($(date +%T))"
}

versions=("$@")
if [ ${#versions[@]} -eq 0 ]; then
    for source in "$third_party"/zxing-cpp-*/; do
        [ -f "$source/CMakeLists.txt" ] && versions+=("$(basename "$source" | sed 's/^zxing-cpp-//')")
    done
fi
if [ ${#versions[@]} -eq 0 ]; then
    echo "no ZXing-C++ sources (zxing-cpp-VERSION folders) in $third_party" >&2
    exit 1
fi

# The two steps below run where set -e does not apply (one version failing must not stop
# the others), so each returns at its first failing command.
#
# Distributions build the library without NDEBUG, so its assertions stay active, as in
# Debian's 1.4; so do these builds, and a reader that would abort on a picture aborts the
# test. (2.3 without NDEBUG also writes its binarizer's thresholds to thresholds_new.pnm
# in the working directory of each read; ctest runs every test in its build directory.)
# Only what the toolkit needs is built: the readers and the writers that need no bundled
# libzint.
build_zxing() {
    local version=$1 source=$2
    cmake -S "$source" -B "$out/$version/zxing-build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 \
        -DZXING_READERS=ON -DZXING_WRITERS=OLD -DZXING_EXAMPLES=OFF -DZXING_C_API=OFF \
        -DZXING_BLACKBOX_TESTS=OFF -DZXING_UNIT_TESTS=OFF -DZXING_PYTHON_MODULE=OFF \
        -DZXING_DEPENDENCIES=LOCAL -DCMAKE_DISABLE_FIND_PACKAGE_Doxygen=ON \
        -DCMAKE_INSTALL_PREFIX="$out/$version/zxing" -DCMAKE_INSTALL_LIBDIR=lib >/dev/null || return 1
    cmake --build "$out/$version/zxing-build" --parallel "$jobs" || return 1
    cmake --install "$out/$version/zxing-build" >/dev/null
}

# The examples hold no ZXing code, so they are left out; the rest of the suite runs.
# Optimised as the normal build is, but without its debug information, which costs a
# sixth of the compile time. A 2.x library is the one installed above; from 3.0 on the
# toolkit builds ZXing-C++ itself from the sources (-DTARVIK_ZXING_SOURCE_DIR), as a
# user with an older system library would, and without NDEBUG, so that the reader's
# assertions stay active as in the installed builds.
build_and_test_tarvik() {
    local version=$1 source=$2
    local build=$out/$version/tarvik
    local zxing=(-DZXing_DIR="$out/$version/zxing/lib/cmake/ZXing")
    local flags="-O2 -DNDEBUG" expected="ZXing-C++ $version found in $out/$version/zxing/"
    if from_source "$version"; then
        zxing=(-DTARVIK_ZXING_SOURCE_DIR="$source")
        flags="-O2"
        expected="ZXing-C++ $version built from $source"
    fi
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=$flags" \
        -DTARVIK_BUILD_EXAMPLES=OFF "${zxing[@]}" >"$out/$version/configure.log" || return 1
    grep 'ZXing-C++' "$out/$version/configure.log"
    # Debian's ZXing stays installed beside it: make sure the build found the one meant.
    if ! grep -qF "$expected" "$out/$version/configure.log"; then
        echo "the build did not use ZXing-C++ $version ($expected)" >&2
        return 1
    fi
    cmake --build "$build" --parallel "$jobs" || return 1
    (cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs")
}

from_source() {
    [ "${1%%.*}" -ge 3 ]
}

failed=()
for version in "${versions[@]}"; do
    source=$third_party/zxing-cpp-$version
    if [ ! -f "$source/CMakeLists.txt" ]; then
        echo "no sources of ZXing-C++ $version in $third_party" >&2
        failed+=("$version")
        continue
    fi
    mkdir -p "$out/$version"
    if ! from_source "$version"; then
        step "ZXing-C++ $version: library"
        if ! build_zxing "$version" "$source"; then
            failed+=("$version")
            continue
        fi
    fi
    step "ZXing-C++ $version: toolkit and test suite"
    build_and_test_tarvik "$version" "$source" || failed+=("$version")
done

echo
if [ ${#failed[@]} -gt 0 ]; then
    echo "== ZXing-C++ compatibility failed for: ${failed[*]}" >&2
    exit 1
fi
echo "== ZXing-C++ compatibility passed for: ${versions[*]} ($(date +%T))"
