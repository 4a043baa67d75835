#!/bin/sh
# Fuzzes every target for FUZZ_SECONDS (default 60) each, one after the other,
# keeping what each finds in build/fuzz/fuzz/work so later runs go on from there.
#   FUZZ_SECONDS=600 make fuzz
#   FUZZ_TARGETS="line_splitter_fuzz procedures_fuzz" FUZZ_SECONDS=600 make fuzz
set -eu
cd "$(dirname "$0")/.."
. scripts/fuzz-common.sh
BUILD=${FUZZ_BUILD_DIR:-build/fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-60}

fuzz_build "$BUILD"
status=0
results=""
for target in ${FUZZ_TARGETS:-$(fuzz_targets_in "$BUILD")}; do
    if line=$(fuzz_run "$BUILD" "$BUILD/fuzz/work" "$target" -max_total_time="$SECONDS_EACH" -timeout=60 -rss_limit_mb=2048); then
        results="$results$line
"
    else
        status=1
    fi
done
printf '\n%-24s %12s %8s %14s\n' target inputs seconds inputs/second
printf '%s' "$results" | while read -r target runs seconds; do
    [ -n "$target" ] || continue
    printf '%-24s %12s %8s %14s\n' "$target" "$runs" "$seconds" "$((runs / (seconds > 0 ? seconds : 1)))"
done
exit $status
