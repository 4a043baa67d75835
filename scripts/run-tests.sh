#!/bin/sh
# Builds everything and runs every test tier. Each tier is one CTest run (or
# one script); the Wine tiers run whole test programs, so their case counts are
# printed after them. The emulated 32-bit tier is the longest and mostly
# emulated CPU: its image is made in the background from the start, and the
# tier itself runs beside the others from the moment the 32-bit build exists;
# its console is printed when it ends. A table of the tiers' times closes the run.
#   scripts/run-tests.sh       (make test: after make deps)
# Env: SKIP_VM=1 leaves out the VM tier (not when CI=true); TWIN_JOBS, the
# x86_64 twin's test programs run at once (default: half the cores, 2 to 6).
set -eu
cd "$(dirname "$0")/.."
MAKE=${MAKE:-make}
cores=$(nproc)
logs=build/test-logs
mkdir -p "$logs"
started=$(date +%s)
times=""
# tier_done NAME SINCE: notes a tier's time for the closing table.
tier_done() { times="$times$1	$(($(date +%s) - $2)) s
"; }

# A run that stops early (set -e) ends its background jobs with it: the VM's
# boot script ends qemu when it is ended itself.
kill_tree() {
    for child in $(pgrep -P "$1" 2>/dev/null); do kill_tree "$child"; done
    kill "$1" 2>/dev/null || true
}
image_pid="" vm_pid=""
trap 'for job in $vm_pid $image_pid; do kill_tree "$job"; done' EXIT
trap 'exit 130' INT TERM

vm=yes
if [ "${SKIP_VM:-}" = 1 ] && [ "${CI:-}" != true ]; then vm=no; fi

# The VM image needs only the package lists: it is made (or found kept) while
# everything else builds and runs.
if [ $vm = yes ]; then
    echo "== the VM image: made in the background when none is kept ($logs/vm-image.log)"
    sh scripts/vm/image.sh >"$logs/vm-image.log" 2>&1 &
    image_pid=$!
fi

since=$(date +%s)
$MAKE --no-print-directory all native
tier_done "builds (win32, win64, native)" "$since"

# The VM tier waits for its image through the image's lock, so it can start now.
if [ $vm = yes ]; then
    echo "== tier 5 started in the background: the i686 Setup.exe and its tests under 32-bit Wine in an emulated VM"
    vm_since=$(date +%s)
    (
        status=0
        sh scripts/vm/test-in-vm.sh >"$logs/tier5.log" 2>&1 || status=$?
        echo "$status" >"$logs/tier5.rc"
    ) &
    vm_pid=$!
fi

status=0
echo "== tier 1: engine, native, against the in-memory platform"
since=$(date +%s)
(cd build/native && ctest --output-on-failure --no-tests=error -j"$cores")
tier_done "tier 1: native" "$since"

# Sanitizer build of the engine tests and a bounded fuzz pass.
echo "== tier 1b: engine under AddressSanitizer and UBSan, fuzz smoke runs"
since=$(date +%s)
sh scripts/sanitize-tests.sh
tier_done "tier 1b: sanitizers, fuzz smoke" "$since"

# Each test program has its own Wine prefix and X server, so several run at
# once; they mostly wait for windows, files and pauses.
twin_jobs=${TWIN_JOBS:-$((cores / 2))}
[ "$twin_jobs" -ge 2 ] || twin_jobs=2
[ "$twin_jobs" -le 6 ] || twin_jobs=6
echo "== tier 2 and 3: Win32 platform and procedures, the window end to end, under Wine (x86_64 twin, $twin_jobs at once)"
since=$(date +%s)
(cd build/win64 && ctest --output-on-failure --no-tests=error -j"$twin_jobs") || status=$?
sh scripts/case-counts.sh build/win64/Testing/Temporary/LastTest.log
tier_done "tier 2 and 3: x86_64 twin" "$since"

# --- reproducible build and signature -------------------------------------
# A second build of the 32-bit programs elsewhere and later, compared byte for
# byte with build/win32; then Authenticode signing with a throw-away CA.
echo "== tier 4: reproducible build (a second build compared), Authenticode signing"
since=$(date +%s)
sh scripts/check-reproducible.sh || status=$?
sh tests/signing/signing_test.sh build/win32/Setup.exe build/win64/Setup.exe build/win64/window_probe.exe \
    build/win64/demo/Demo.exe build/native/setupcheck || status=$?
tier_done "tier 4: reproducible build, signing" "$since"
# --- end of reproducible build and signature -------------------------------

# ---- tier 5: the program that ships, in an emulated VM (scripts/vm/) ----
# SKIP_VM=1 leaves it out of a quick local run; CI always runs it.
if [ $vm = no ]; then
    echo "== tier 5: skipped (SKIP_VM=1)"
else
    echo "== tier 5: waiting for the VM ($logs/tier5.log)"
    wait "$vm_pid" || true
    wait "$image_pid" || true
    vm_pid="" image_pid=""
    echo "== the VM image ($logs/vm-image.log)"
    cat "$logs/vm-image.log"
    echo "== tier 5: the i686 Setup.exe and its tests under 32-bit Wine in an emulated VM ($logs/tier5.log)"
    cat "$logs/tier5.log"
    vm_status=$(cat "$logs/tier5.rc" 2>/dev/null || echo 1)
    [ "$vm_status" -eq 0 ] || status=$vm_status
    tier_done "tier 5: i686 in the VM (beside the others, image included)" "$vm_since"
fi
# ---- end of tier 5 ----

echo "== times (from the start of this script; tier 5 overlaps the others)"
printf '%s' "$times" | while IFS='	' read -r name took; do printf '   %-62s %s\n' "$name" "$took"; done
echo "   all: $(($(date +%s) - started)) s, status $status"
exit $status
