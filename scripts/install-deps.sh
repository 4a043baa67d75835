#!/bin/sh
# The one place that knows which Debian packages the build and the tests need.
# Installs only what is missing, so a second run installs nothing.
set -eu

PACKAGES="cmake make g++ googletest libgtest-dev libgmock-dev
g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
wine64 fonts-wine fonts-liberation xvfb xdotool x11-utils x11-xserver-utils imagemagick liblnk-utils
clang libclang-rt-14-dev valgrind
osslsigncode openssl faketime python3"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

echo "install-deps: installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
