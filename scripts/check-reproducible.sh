#!/bin/sh
# Shows that the Windows programs are reproducible: builds them a second time
# from a copy of this source tree in another folder, with the clock a year and
# a day ahead, and compares the bytes with the build in build/win32 (built first
# when out of date). Prints the SHA-256 of each program; exits 1 when they differ.
#   scripts/check-reproducible.sh
# JOBS sets the build's parallel jobs (default: the number of cores).
set -eu
cd "$(dirname "$0")/.."
root=$PWD
reference=build/win32
targets="Setup setupcheck"
programs="Setup.exe setupcheck.exe"
jobs=${JOBS:-$(nproc)}
configure="-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=MinSizeRel"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/setup-rebuild.XXXXXX")
trap 'rm -rf "$tmp"' EXIT INT TERM

# shellcheck disable=SC2086
[ -f "$reference/CMakeCache.txt" ] || cmake -S . -B "$reference" $configure >/dev/null
# shellcheck disable=SC2086
cmake --build "$reference" -j"$jobs" --target $targets >/dev/null

# The copy: the source tree without its builds and history, at a path of
# another length, so that any build path left in a program shows.
copy="$tmp/second/rebuilt-source"
mkdir -p "$copy"
tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -C "$copy" -xf -

# Another time: libfaketime moves the clock of every tool the build runs.
later=""
if command -v faketime >/dev/null 2>&1; then
    later="faketime -f +366d"
else
    echo "check-reproducible: faketime is missing; the second build runs at the real time"
fi
(
    cd "$copy"
    # shellcheck disable=SC2086
    $later cmake -S . -B "$tmp/build" $configure >/dev/null
    # shellcheck disable=SC2086
    $later cmake --build "$tmp/build" -j"$jobs" --target $targets >/dev/null
)

status=0
for program in $programs; do
    first=$(sha256sum <"$reference/$program" | cut -d' ' -f1)
    second=$(sha256sum <"$tmp/build/$program" | cut -d' ' -f1)
    if [ "$first" = "$second" ]; then
        echo "reproducible: $program $first"
    else
        echo "NOT reproducible: $program $first ($reference) vs $second (the rebuild); first differing bytes:"
        cmp -l "$reference/$program" "$tmp/build/$program" | head -5
        status=1
    fi
done
exit $status
