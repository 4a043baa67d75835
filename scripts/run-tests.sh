#!/bin/sh
# Runs every test tier, in order of cost. Each tier is one CTest run; the Wine
# tiers run whole test programs, so their case counts are printed after them.
set -eu
cd "$(dirname "$0")/.."

# One line per test program: its name and the case count it printed.
case_counts() {
    awk '/^[0-9]+\/[0-9]+ Testing: / { name = $3 }
         /^\[  PASSED  \] [0-9]+ test/ { print "   " name ": " $4 " cases passed" }
         /^\[  FAILED  \] [0-9]+ test/ { print "   " name ": " $4 " cases FAILED" }
         /: all [0-9]+ cases passed$/ { print "   " name ": " $(NF-2) " cases passed" }
         /^[0-9]+ passed, [0-9]+ failed/ { print "   " name ": " $0 }' \
        "$1/Testing/Temporary/LastTest.log" 2>/dev/null || true
}

echo "== tier 1: engine, native, against the in-memory platform"
(cd build/native && ctest --output-on-failure -j"$(nproc)")

# Sanitizer build of the engine tests and a bounded fuzz pass.
if [ -x scripts/sanitize-tests.sh ]; then
    echo "== tier 1b: engine under AddressSanitizer and UBSan, fuzz smoke runs"
    sh scripts/sanitize-tests.sh
fi

echo "== tier 2 and 3: Win32 platform and procedures, the window end to end, under Wine (x86_64 twin)"
status=0
(cd build/win64 && ctest --output-on-failure) || status=$?
case_counts build/win64

# --- reproducible build and signature -------------------------------------
# A second build of the 32-bit programs elsewhere and later, compared byte for
# byte with build/win32; then Authenticode signing with a throw-away CA.
echo "== tier 4: reproducible build (a second build compared), Authenticode signing"
sh scripts/check-reproducible.sh || status=$?
sh tests/signing/signing_test.sh build/win32/Setup.exe build/win64/Setup.exe build/win64/window_probe.exe \
    build/win64/demo/Demo.exe build/native/setupcheck || status=$?
# --- end of reproducible build and signature -------------------------------
exit $status
