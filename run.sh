#!/usr/bin/env bash
# Sets up everything Tarvik needs on Debian 12, builds it into build/, and runs the
# demo (./run.sh demo), the test suite (./run.sh test), the benchmarks (./run.sh bench)
# the sanitizer and fuzzing runs that CI makes after the tests (./run.sh hardening), or
# the test suite against the ZXing-C++ versions in ../shared/third-party (./run.sh compat).
# Only ./run.sh gallery and ./run.sh bench --update-docs write into the tracked tree.
set -euo pipefail

cd "$(dirname "$0")"
root=$PWD
build=$root/build

# Qt SVG and zlib write vector and small PNG files, DejaVu draws the text under linear
# symbols.
packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-declarative-dev qt6-multimedia-dev qt6-image-formats-plugins
    qml6-module-qtquick qml6-module-qttest qml6-module-qtquick-controls qml6-module-qtquick-layouts
    qml6-module-qtquick-window qml6-module-qtquick-templates qml6-module-qtqml-workerscript
    qml6-module-qtmultimedia qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel libgl-dev
    qt6-svg-dev zlib1g-dev fonts-dejavu-core
    libzxing-dev libqrencode-dev libdmtx-dev libpng-dev libjpeg-dev
)
# Only the tests need these: zbarimg and dmtxread, the other independent readers of
# generated symbols, and poppler's pdftoppm and pdfinfo, librsvg's rsvg-convert and
# Ghostscript, which draw PDF, SVG and EPS output back.
test_packages=(zbar-tools dmtx-utils poppler-utils librsvg2-bin ghostscript)
# Only the benchmarks need these: Google Benchmark and the peers measured beside us.
benchmark_packages=(libbenchmark-dev libzint-dev libzbar-dev zint hyperfine)
# Only the hardening runs need these: clang with libFuzzer and the sanitizer runtimes,
# clang-format and Doxygen for the checks of the sources' format and of the API
# documentation, and GStreamer's PulseAudio
# plugin, which desktops have and which Qt Multimedia then loads, so that the sanitizers
# see the suite as it runs on users' machines.
hardening_packages=(clang libclang-rt-14-dev clang-format doxygen gstreamer1.0-plugins-good)

install_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_project() {
    local dir=$1
    shift
    cmake -S "$root" -B "$dir" "$@" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)"
}

case "${1:-}" in
demo)
    install_packages "${packages[@]}"
    build_project "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    exec "$root/scripts/demo.sh" "$build/src/tools/tarvik/tarvik" "$root/out"
    ;;
gallery)
    # The demo, whose images then replace the README's pictures in docs/images/symbols,
    # and the Barcode Studio's screenshots of both pages, which the build makes in
    # build/screenshots.
    install_packages "${packages[@]}"
    build_project "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$build" --target studio-screenshots
    cp "$build/screenshots/barcode-studio-generate.png" "$build/screenshots/barcode-studio-scan.png" \
        "$root/docs/images/"
    exec "$root/scripts/demo.sh" "$build/src/tools/tarvik/tarvik" "$root/out" "$root/docs/images/symbols"
    ;;
test)
    install_packages "${packages[@]}" "${test_packages[@]}"
    build_project "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
    ;;
bench)
    # ./run.sh bench [--update-docs] [Google Benchmark options]: every bench_* executable,
    # then the Markdown report in build-bench/benchmarks.md. --update-docs, on a full
    # run only, also replaces docs/benchmarks.md and the README's summary.
    install_packages "${packages[@]}" "${benchmark_packages[@]}"
    shift
    report=(--output "$root/build-bench/benchmarks.md")
    if [ "${1:-}" = --update-docs ]; then
        shift
        if [ $# -gt 0 ]; then
            echo "usage: $0 bench --update-docs takes no benchmark options: the docs get the full table" >&2
            exit 2
        fi
        report=(--output "$root/docs/benchmarks.md" --readme "$root/README.md")
    fi
    build_project "$root/build-bench" -DCMAKE_BUILD_TYPE=Release -DTARVIK_BUILD_TESTS=OFF -DTARVIK_BUILD_BENCHMARKS=ON
    results=$root/build-bench/results
    rm -rf "$results"
    mkdir -p "$results"
    # Medians of interleaved repetitions, so that a passing load on the machine
    # spreads over all contenders instead of falling on one.
    options=(--benchmark_min_time=0.05 --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
             --benchmark_report_aggregates_only=true)
    for benchmark in $(sort "$root/build-bench/benchmarks/programs.txt"); do
        name=$(basename "$benchmark")
        echo "== $name"
        QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$benchmark" "${options[@]}" \
            --benchmark_out="$results/$name.json" --benchmark_out_format=json "$@"
    done
    python3 "$root/benchmarks/report.py" --build "$root/build-bench" "${report[@]}" "$results"/*.json
    ;;
hardening)
    install_packages "${packages[@]}" "${test_packages[@]}" "${hardening_packages[@]}"
    exec "$root/scripts/ci-hardening.sh"
    ;;
compat)
    # ./run.sh compat [VERSION...]: the ZXing-C++ versions to build against, by default
    # every one whose sources are in ../shared/third-party.
    install_packages "${packages[@]}"
    shift
    exec "$root/scripts/zxing-compat.sh" "$@"
    ;;
*)
    echo "usage: $0 demo|test|bench [--update-docs]|gallery|hardening|compat" >&2
    exit 2
    ;;
esac
