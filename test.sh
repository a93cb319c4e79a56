#!/usr/bin/env bash
# Installs what is missing, builds a release build and an ASan+UBSan build, and runs every
# test suite in both; a ThreadSanitizer build runs the suites of the find service, the walker
# and the staged scan. Exits non-zero if anything fails.
# Before the suites, fuzz/run.sh builds the fuzz targets with clang and runs each one briefly.
# Last, the Windows build (the "windows" preset, MinGW-w64) runs its tests under Wine.
set -uo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh --test || exit 1

jobs=$(nproc)
# build DIR [CMAKE OPTIONS...] [--target TARGETS...]
build() {
    local dir=$1
    shift
    local options=() targets=()
    while (($#)) && [[ $1 != --target ]]; do
        options+=("$1")
        shift
    done
    (($#)) && shift && targets=(--target "$@")
    cmake -S . -B "$dir" -G Ninja "${options[@]}" >/dev/null || return 1
    cmake --build "$dir" -j "$jobs" "${targets[@]}" || return 1
}

build build/release -DCMAKE_BUILD_TYPE=Release || exit 1
build build/asan -DCMAKE_BUILD_TYPE=Debug -DCOBBLEBY_SANITIZE=ON -DCOBBLEBY_BENCH=OFF || exit 1
# The ThreadSanitizer build makes only the suites it runs: those labelled "threads".
build build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOBBLEBY_TSAN=ON -DCOBBLEBY_BENCH=OFF \
    --target threads_suites || exit 1

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen

status=0
echo "== Fuzz targets"
./fuzz/run.sh || status=1
echo "== ASan+UBSan build"
ctest --test-dir build/asan --output-on-failure -j "$jobs" || status=1
echo "== ThreadSanitizer build: the find service, the walker and the staged scan"
TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/tsan.supp" \
    ctest --test-dir build/tsan --output-on-failure -j "$jobs" -L threads || status=1
echo "== Release build"
ctest --test-dir build/release --output-on-failure -j "$jobs" || status=1

echo "== Windows build (MinGW-w64), its tests under Wine"
if ./scripts/deps.sh --windows; then
    { cmake --preset windows -DCOBBLEBY_LINUX_REPORT="$PWD/build/release/app/cobbleby-report" \
        >/dev/null && cmake --build build/windows -j "$jobs"; } || status=1
    ctest --test-dir build/windows --output-on-failure -j "$jobs" || status=1
else
    echo "== Windows build skipped: MinGW-w64 and Wine cannot be installed here"
fi
exit $status
