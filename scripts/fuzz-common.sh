# Shared by scripts/fuzz.sh and scripts/sanitize-tests.sh (sourced, not run).
# fuzz_build DIR: configures DIR with clang and the fuzz targets on, builds them.
# fuzz_targets_in DIR: the names of the fuzz programs built there.
# fuzz_run DIR WORK TARGET ARGS...: runs one target starting from its
#   committed inputs under fuzz/corpus (left untouched), putting what it finds into WORK/TARGET and
#   crash files into DIR/fuzz/artifacts; prints "TARGET RUNS SECONDS" on success.

fuzz_build() {
    CC=clang CXX=clang++ cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSETUP_FUZZ=ON >/dev/null
    cmake --build "$1" -j2 --target fuzz_targets
}

fuzz_targets_in() {
    for f in "$1"/fuzz/*_fuzz; do [ -x "$f" ] && basename "$f"; done
}

fuzz_run() {
    dir=$1 work="$2/${3%_fuzz}" target=$3
    shift 3
    committed="fuzz/corpus/${target%_fuzz}"
    mkdir -p "$work" "$dir/fuzz/artifacts"
    log="$dir/fuzz/$target.log"
    if ! "$dir/fuzz/$target" "$@" -artifact_prefix="$dir/fuzz/artifacts/$target-" \
            "$work" "$committed" >"$log" 2>&1; then
        echo "$target FAILED, see $log:" >&2
        grep -E 'ERROR|SUMMARY|Test unit written' "$log" >&2 || tail -20 "$log" >&2
        return 1
    fi
    # libFuzzer ends with "Done N runs in S second(s)".
    sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 \2/p' "$log" | tail -1 |
        { read -r runs seconds; echo "$target $runs $seconds"; }
}
