#!/bin/sh
# Runs every test tier, in order of cost. Each tier is one CTest run; the Wine
# tiers run whole test programs, so their case counts are printed after them.
set -eu
cd "$(dirname "$0")/.."

echo "== tier 1: engine, native, against the in-memory platform"
(cd build/native && ctest --output-on-failure --no-tests=error -j"$(nproc)")

# Sanitizer build of the engine tests and a bounded fuzz pass.
echo "== tier 1b: engine under AddressSanitizer and UBSan, fuzz smoke runs"
sh scripts/sanitize-tests.sh

echo "== tier 2 and 3: Win32 platform and procedures, the window end to end, under Wine (x86_64 twin)"
status=0
(cd build/win64 && ctest --output-on-failure --no-tests=error) || status=$?
sh scripts/case-counts.sh build/win64/Testing/Temporary/LastTest.log

# --- reproducible build and signature -------------------------------------
# A second build of the 32-bit programs elsewhere and later, compared byte for
# byte with build/win32; then Authenticode signing with a throw-away CA.
echo "== tier 4: reproducible build (a second build compared), Authenticode signing"
sh scripts/check-reproducible.sh || status=$?
sh tests/signing/signing_test.sh build/win32/Setup.exe build/win64/Setup.exe build/win64/window_probe.exe \
    build/win64/demo/Demo.exe build/native/setupcheck || status=$?
# --- end of reproducible build and signature -------------------------------

# ---- tier 5: the program that ships, in an emulated VM (scripts/vm/) ----
# SKIP_VM=1 leaves it out of a quick local run; CI always runs it.
if [ "${SKIP_VM:-}" = 1 ] && [ "${CI:-}" != true ]; then
    echo "== tier 5: skipped (SKIP_VM=1)"
else
    echo "== tier 5: the i686 Setup.exe and its tests under 32-bit Wine in an emulated VM"
    sh scripts/vm/test-in-vm.sh || status=$?
fi
# ---- end of tier 5 ----
exit $status
