#!/usr/bin/env bash
# Builds the fuzz targets with clang in build/fuzz and runs each one briefly on a copy of its
# committed corpus (the corpus itself is never written). Exits non-zero if the build fails or
# any target crashes, hangs or fails a check; the inputs that did so are kept in
# build/fuzz/artifacts for reproduction (run the target with the file as its argument).
#
# FUZZ_SECONDS sets how long each target runs (default 15).
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
build="$repo/build/fuzz"
seconds=${FUZZ_SECONDS:-15}
targets=(cmdline codepage makepath search_path wildcard display_name)

# shellcheck source-path=SCRIPTDIR/..
. "$repo/scripts/toolchain.sh"
cxx=clang++-$COBBLEBY_CLANG_VERSION
command -v "$cxx" >/dev/null || cxx=clang++

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="$cxx" -DCOBBLEBY_FUZZ=ON -DCOBBLEBY_BENCH=OFF >/dev/null || exit 1
cmake --build "$build" --target fuzz_all -j "$(nproc)" || exit 1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts="$build/artifacts"
mkdir -p "$artifacts"

# Leaks are checked after every input; a failed check aborts, which libFuzzer reports.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
for target in "${targets[@]}"; do
    corpus="$work/corpus-$target"
    cp -r "$here/corpus/$target" "$corpus"
    log="$work/$target.log"
    # -timeout bounds each input: a match or a conversion that is not close to linear in its
    # input shows as a hang long before it would in use.
    if "$build/fuzz/fuzz_$target" "$corpus" -max_total_time="$seconds" -timeout=2 \
        -max_len=4096 -rss_limit_mb=2048 -artifact_prefix="$artifacts/$target-" \
        >"$log" 2>&1; then
        echo "fuzz_$target: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log")"
    else
        echo "fuzz_$target: FAILED"
        tail -n 60 "$log"
        status=1
    fi
done
exit $status
