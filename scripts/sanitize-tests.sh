#!/bin/sh
# The engine's tests built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, then every fuzz target for a bounded number of
# inputs (FUZZ_SMOKE_RUNS, default 20000) so that a regression shows in CI.
set -eu
cd "$(dirname "$0")/.."
. scripts/fuzz-common.sh
BUILD=${ASAN_BUILD_DIR:-build/asan}
RUNS=${FUZZ_SMOKE_RUNS:-20000}
jobs=${JOBS:-$(nproc)}
SANITIZE="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DSETUP_FUZZ=ON \
    -DCMAKE_CXX_FLAGS="$SANITIZE -O1" -DCMAKE_EXE_LINKER_FLAGS="$SANITIZE" >/dev/null
cmake --build "$BUILD" -j"$jobs" --target engine_tests fuzz_targets
(cd "$BUILD/tests/engine" && ctest --output-on-failure -j"$jobs")

# A fresh scratch corpus each time, started from the committed inputs;
# libFuzzer picks its own random start, so each run tries other inputs, and a
# failure prints the input that caused it (a real fault, never a flake: every
# target checks fixed rules).
scratch=$(mktemp -d "${TMPDIR:-/tmp}/setup-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
targets=$(fuzz_targets_in "$BUILD" || true)
[ -n "$targets" ] || { echo "sanitize-tests: no fuzz target was built in $BUILD" >&2; exit 1; }
status=0
for target in $targets; do
    fuzz_run "$BUILD" "$scratch" "$target" -runs="$RUNS" -timeout=60 -rss_limit_mb=2048 || status=1
done
exit $status
