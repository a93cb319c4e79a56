#!/usr/bin/env bash
# Installs what is missing, builds a release build and an ASan+UBSan build, and runs every
# test suite in both. Exits non-zero if anything fails.
# Before the suites, fuzz/run.sh builds the fuzz targets with clang and runs each one briefly.
set -uo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh --test || exit 1

jobs=$(nproc)
build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null || return 1
    cmake --build "$dir" -j "$jobs" || return 1
}

build build/release -DCMAKE_BUILD_TYPE=Release || exit 1
build build/asan -DCMAKE_BUILD_TYPE=Debug -DCOBBLEBY_SANITIZE=ON -DCOBBLEBY_BENCH=OFF || exit 1

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen

status=0
echo "== Fuzz targets"
./fuzz/run.sh || status=1
echo "== ASan+UBSan build"
ctest --test-dir build/asan --output-on-failure -j "$jobs" || status=1
echo "== Release build"
ctest --test-dir build/release --output-on-failure -j "$jobs" || status=1
exit $status
