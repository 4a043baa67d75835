#!/bin/sh
# Runs one command inside a fresh, private Wine prefix and home, then ends every
# program of that prefix and deletes it, whatever the command did.
#   scripts/with-wine-prefix.sh COMMAND [ARGS...]
# The command sees WINEPREFIX, HOME, WINE (the 64-bit loader) and WINESERVER.
set -u

WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver)

tmp=$(mktemp -d "${TMPDIR:-/tmp}/setup-wine.XXXXXX")
export WINEPREFIX="$tmp/prefix" HOME="$tmp/home" WINE WINESERVER
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
mkdir -p "$HOME"

cleanup() {
    "$WINESERVER" -k >/dev/null 2>&1 || true
    "$WINESERVER" -w >/dev/null 2>&1 || true
    rm -rf "$tmp"
}
trap cleanup EXIT INT TERM

"$WINE" wineboot -i >/dev/null 2>&1
"$WINESERVER" -w >/dev/null 2>&1 || true
# Every Windows profile has a Quick Launch folder; a new Wine prefix does not.
appdata="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming"
mkdir -p "$appdata/Microsoft/Internet Explorer/Quick Launch"

"$@"
