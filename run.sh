#!/usr/bin/env bash
# Sets up everything Tarvik needs on Debian 12, builds it into build/, and runs the
# demo (./run.sh demo), the test suite (./run.sh test) or the benchmarks (./run.sh bench).
set -euo pipefail

cd "$(dirname "$0")"
root=$PWD
build=$root/build

packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-declarative-dev qt6-multimedia-dev qt6-image-formats-plugins
    qml6-module-qtquick qml6-module-qttest qml6-module-qtquick-controls qml6-module-qtquick-layouts
    qml6-module-qtquick-window qml6-module-qtquick-templates qml6-module-qtqml-workerscript
    qml6-module-qtmultimedia libgl-dev
    libzxing-dev libqrencode-dev libdmtx-dev
)

# Only for ./run.sh bench: Google Benchmark and zint, a peer to measure against.
benchmark_packages=(libbenchmark-dev libzint-dev)

install_packages() {
    local missing=()
    for package in "${packages[@]}"; do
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
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$build" --parallel "$(nproc)"
}

case "${1:-}" in
demo)
    install_packages
    build_project
    exec "$root/scripts/demo.sh" "$build/src/tools/tarvik/tarvik" "$root/out"
    ;;
test)
    install_packages
    build_project
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
    ;;
bench)
    packages+=("${benchmark_packages[@]}")
    install_packages
    build_project -DTARVIK_BUILD_BENCHMARKS=ON
    for benchmark in "$build"/benchmarks/*/bench_*; do
        if [ -f "$benchmark" ] && [ -x "$benchmark" ]; then "$benchmark"; fi
    done
    ;;
*)
    echo "usage: $0 demo|test|bench" >&2
    exit 2
    ;;
esac
