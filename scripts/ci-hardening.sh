#!/usr/bin/env bash
# The hardening steps of CI, run after the normal test suite:
#  0. the C++ sources checked against .clang-format (scripts/check-format.sh), and the
#     API documentation built without a Doxygen warning (scripts/check-docs.sh);
#  1. the whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer
#     (build-asan);
#  2. the video scanner's tests built with ThreadSanitizer (build-tsan; only those
#     test targets are built);
#  3. every libFuzzer target, built with clang (build-fuzz), for TARVIK_FUZZ_SECONDS
#     seconds each (default 30) on its seed corpus in fuzz/corpus/. An input that takes
#     longer than fuzz_timeout seconds is a finding, so that time superlinear in the
#     input shows.
# Any unformatted source, documentation warning, sanitizer report, failing test or fuzzer crash fails the script.
set -euo pipefail

cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
fuzz_seconds=${TARVIK_FUZZ_SECONDS:-30}
fuzz_timeout=5

step() {
    echo
    echo "== $* ($(date +%T))"
}

configure_and_build() {
    local dir=$1
    shift
    local targets=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do
        targets+=(--target "$1")
        shift
    done
    shift
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" --parallel "$jobs" "${targets[@]}"
}

export QT_QPA_PLATFORM=offscreen
# Full stacks, so that the suppressions of Qt's own leaks can match their frames.
export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0:strict_string_checks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=suppressions=$root/tests/tsan.supp:halt_on_error=1:second_deadlock_stack=1

step "Formatting: C++ sources against .clang-format"
"$root/scripts/check-format.sh"

step "API documentation: Doxygen without warnings"
"$root/scripts/check-docs.sh"

step "AddressSanitizer and UndefinedBehaviorSanitizer: whole test suite"
configure_and_build "$root/build-asan" -- -DTARVIK_SANITIZE=address
# The consumer check builds an application of its own without the sanitizer runtime
# against the instrumented libraries, which the runtime refuses; it checks the
# installation, which the normal run covers.
(cd "$root/build-asan" && ctest --output-on-failure --parallel "$jobs" --exclude-regex '^consumer_check$')

step "ThreadSanitizer: video scanner tests"
cmake -S "$root" -B "$root/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVIK_SANITIZE=thread \
    -DTARVIK_BUILD_EXAMPLES=OFF >/dev/null
mapfile -t video_tests < <(cd "$root/build-tsan" && ctest -N --tests-regex '[Vv]ideo' | sed -n 's/^ *Test *#[0-9]*: //p')
if [ ${#video_tests[@]} -eq 0 ]; then
    echo "no video scanner tests in this tree"
else
    configure_and_build "$root/build-tsan" "${video_tests[@]}" -- -DTARVIK_SANITIZE=thread -DTARVIK_BUILD_EXAMPLES=OFF
    # A test that fails is run once more: with GStreamer's plugins installed, ThreadSanitizer
    # now and then reports a hand-over inside Qt's uninstrumented libraries (about one run in
    # twenty), which no suppression matches reliably. A race that shows in most runs still fails.
    (cd "$root/build-tsan" && ctest --output-on-failure --tests-regex '[Vv]ideo' --repeat until-pass:2)
fi

step "libFuzzer targets, ${fuzz_seconds} s each"
configure_and_build "$root/build-fuzz" fuzzers -- -DCMAKE_CXX_COMPILER=clang++ -DTARVIK_SANITIZE=address \
    -DTARVIK_BUILD_FUZZERS=ON -DTARVIK_BUILD_TESTS=OFF -DTARVIK_BUILD_EXAMPLES=OFF
mkdir -p "$root/build-fuzz/artifacts"
for fuzzer in "$root"/build-fuzz/fuzz/fuzz_*; do
    [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    # New inputs go to a scratch corpus; the seeds in the repository stay as they are.
    scratch=$root/build-fuzz/corpus/$name
    mkdir -p "$scratch"
    # The encoders and parsers take payloads of up to a megabyte, and libFuzzer's
    # default of 4096 bytes is too short for a quadratic cost to pass the timeout. The
    # picture and frame targets keep the default: their inputs grow the picture.
    length=()
    case $name in
    fuzz_imagescanner | fuzz_pictureloader | fuzz_videoframe) ;;
    *) length=(-max_len=65536) ;;
    esac
    echo "-- $name"
    log=$root/build-fuzz/artifacts/$name.log
    if ! timeout $((fuzz_seconds + 120)) "$fuzzer" -max_total_time="$fuzz_seconds" -timeout="$fuzz_timeout" \
        "${length[@]}" -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$root/build-fuzz/artifacts/$name-" \
        "$scratch" "$root/fuzz/corpus/$name" >"$log" 2>&1; then
        tail -n 60 "$log" >&2
        echo "$name failed; its reproducer is in build-fuzz/artifacts/" >&2
        exit 1
    fi
    grep -E '^stat::number_of_executed_units' "$log"
done

step "hardening steps passed"
