#!/bin/sh
# Runs every test tier, in order of cost. Each tier is one CTest run, so its
# count shows in the output.
set -eu
cd "$(dirname "$0")/.."

echo "== tier 1: engine, native, against the in-memory platform"
(cd build/native && ctest --output-on-failure -j"$(nproc)")

# Sanitizer build of the engine tests and a bounded fuzz pass (when present).
if [ -x scripts/sanitize-tests.sh ]; then
    echo "== tier 1b: engine under AddressSanitizer and UBSan, fuzz smoke runs"
    sh scripts/sanitize-tests.sh
fi

echo "== tier 2 and 3: Win32 platform, end to end, under Wine (x86_64 twin)"
(cd build/win64 && ctest --output-on-failure)
