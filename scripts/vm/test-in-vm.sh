#!/bin/sh
# The tier of the program that ships: the tests of the 32-bit build
# (build/win32: Setup.exe byte for byte as shipped, its setupcheck.exe, and the
# i686 test helpers) run by CTest under 32-bit Wine inside the test VM, which
# is made first when none of its key is kept (image.sh).
#   scripts/vm/test-in-vm.sh [CTEST ARGS...]    e.g. -R e2e_smoke_test
# With no arguments every end-to-end test of the build runs. The Win32 test
# programs are left to the x86_64 twin: win32_procedures, whose install,
# uninstall and removal script the end-to-end cases run for real too, would add
# many minutes under emulation, and win32_platform did not finish within its
# limit in the VM once its tests of started batch files grew (run it with
# -R '^win32_platform$' to look into it). Results (the console and
# CTest logs, screenshots of failed cases) are kept in build/win32/vm-run.
# Env: E2E_CASES (only these end-to-end cases), VM_BUILD (build/win32),
# VM_IMAGE (an image folder instead of the kept one: image.sh), VM_RESULTS
# (build/win32/vm-run), VM_TIMEOUT (seconds for the whole VM run, 2700),
# VM_SMP (the VM's CPUs: the cores but one, 2 to 8), VM_JOBS (test programs at
# once: the VM's CPUs but one), VM_MEM (MiB: 2048 + 1024 a job).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${VM_BUILD:-$root/build/win32}" 2>/dev/null && pwd) ||
    { echo "test-in-vm: no ${VM_BUILD:-build/win32}: run 'make win32' first" >&2; exit 1; }
results=${VM_RESULTS:-$build/vm-run}

[ -f "$build/CTestTestfile.cmake" ] && [ -f "$build/Setup.exe" ] ||
    { echo "test-in-vm: $build holds no built tests: run 'make win32' first" >&2; exit 1; }
image=$(sh "$here/image.sh")

# The tests name the host's paths of the sources and of the build folder; in
# the VM the same paths lead to copies of the scripts, the test lists and the
# programs.
in=$(mktemp -d "${TMPDIR:-/tmp}/setup-vm-in.XXXXXX")
trap 'rm -rf "$in"' EXIT
trap 'exit 130' INT TERM
mkdir -p "$in/src"
cp -a "$root/tests" "$root/scripts" "$in/src/"
case $build in
"$root"/*) build_copy="$in/src/${build#"$root"/}" ;;
*) build_copy="$in/build" ;;
esac
mkdir -p "$build_copy"
(cd "$build" && find . \( -name vm-run -o -name CMakeFiles \) -prune -o \( -name CTestTestfile.cmake -o -name '*.exe' \) -print |
    tar -cf - -T -) | tar -C "$build_copy" -xf -
printf '%s\n' "$root" >"$in/src-path"
printf '%s\n' "$build" >"$in/build-path"
[ $# -gt 0 ] || set -- -E '^win32_(procedures|platform)$'
printf '%s\n' "${E2E_CASES:-}" >"$in/e2e-cases"
# The VM's CPUs are host threads: the cores but one, which the tiers beside it
# share with the VM's idle moments. Its test programs run several at once
# (each has its own prefix and X server; they mostly wait), each with a GiB of
# memory of its own.
cores=$(nproc)
smp=${VM_SMP:-$((cores - 1))}
[ "$smp" -ge 2 ] || smp=2
[ "$smp" -le 8 ] || smp=8
jobs=${VM_JOBS:-$((smp - 1))}
[ "$jobs" -ge 1 ] || jobs=1
printf '%s\n' "$jobs" >"$in/jobs"
: >"$in/ctest-args"
for arg in "$@"; do printf '%s\n' "$arg" >>"$in/ctest-args"; done

status=0
echo "test-in-vm: $smp CPUs, $jobs test programs at once"
VM_SMP=$smp VM_MEM=${VM_MEM:-$((2048 + jobs * 1024))} VM_TIMEOUT=${VM_TIMEOUT:-2700} sh "$here/boot.sh" "$image" "$in" "$here/vm-commands.sh" "$results" || status=$?
sh "$root/scripts/case-counts.sh" "$results/LastTest.log"
exit $status
