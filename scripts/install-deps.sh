#!/bin/sh
# The one place that knows which Debian packages the build and the tests need.
# Installs only what is missing, so a second run installs nothing.
#   scripts/install-deps.sh           installs what is missing (make deps, make test, make demo)
#   scripts/install-deps.sh --check   only says what is missing, and fails then (the build targets)
set -eu

# The builds: native (libssl-dev: setupcheck hashes and reads signatures with
# OpenSSL's libcrypto), both Windows cross builds, the fuzz and sanitizer builds.
BUILD_PACKAGES="cmake make g++ googletest libgtest-dev libgmock-dev
g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
clang libclang-rt-14-dev libssl-dev"
# The tests: Wine and an X server for the x86_64 twin; signing and the time
# stamp server of the signing test; the emulator and the tools that make the
# 32-bit tier's VM image.
TEST_PACKAGES="wine64 fonts-wine fonts-liberation xvfb xdotool x11-utils x11-xserver-utils imagemagick liblnk-utils
valgrind time osslsigncode openssl faketime python3 qemu-system-x86 mmdebstrap e2fsprogs"

check_only=no
packages="$BUILD_PACKAGES $TEST_PACKAGES"
if [ "${1:-}" = --check ]; then
    check_only=yes
    packages=$BUILD_PACKAGES
fi

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

if [ "$check_only" = yes ]; then
    echo "missing Debian packages:$missing" >&2
    echo "run 'make deps' (scripts/install-deps.sh) to install them" >&2
    exit 1
fi

echo "install-deps: installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
