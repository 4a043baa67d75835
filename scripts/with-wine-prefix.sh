#!/bin/sh
# Runs one command inside a fresh, private Wine prefix and home, then ends every
# program of that prefix and deletes it, whatever the command did.
#   scripts/with-wine-prefix.sh COMMAND [ARGS...]
# The command sees WINEPREFIX, HOME, WINE (the Wine loader) and WINESERVER.
#
# Taken from the environment when set:
#   WINE, WINESERVER      the Wine to run (default: the 64-bit loader and its server;
#                         the 32-bit VM tier passes its own)
#   WINE_PREFIX_TEMPLATE  a folder holding prefix/ and home/ made by an earlier run with
#                         WINE_PREFIX_KEEP: copied instead of a new wineboot, which
#                         under emulation costs a minute or two
#   WINE_PREFIX_KEEP      keeps a copy of the new prefix and home in that folder
set -u

WINE=${WINE:-/usr/lib/wine/wine64}
if [ -z "${WINESERVER:-}" ]; then
    WINESERVER=/usr/lib/wine/wineserver64
    [ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver)
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/setup-wine.XXXXXX")
export WINEPREFIX="$tmp/prefix" HOME="$tmp/home" WINE WINESERVER
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"

cleanup() {
    "$WINESERVER" -k >/dev/null 2>&1 || true
    "$WINESERVER" -w >/dev/null 2>&1 || true
    rm -rf "$tmp"
}
trap cleanup EXIT INT TERM

# copy_template DIR: the saved prefix as if wineboot had just made it here. The
# program files in system32 (nearly all of a prefix) are only read: they are
# linked, everything else is copied. The profile's Desktop, Documents, ... are
# links into the home of the run that made the prefix: they are pointed at this
# run's home.
copy_template() {
    cp -al "$1/prefix" "$WINEPREFIX" || return 1
    find "$WINEPREFIX" \( -path "$WINEPREFIX/drive_c/windows/system32" -o -path "$WINEPREFIX/drive_c/windows/syswow64" \) \
        -prune -o -type f -exec sh -c 'for f; do cp -p "$f" "$f.copy" && mv "$f.copy" "$f" || exit 1; done' sh {} + ||
        return 1
    cp -a "$1/home" "$HOME" || return 1
    old_home=$(cat "$1/home-path") || return 1
    find "$WINEPREFIX/drive_c/users" -type l | while IFS= read -r link; do
        target=$(readlink "$link")
        case $target in
        "$old_home" | "$old_home"/*) ln -sfn "$HOME${target#"$old_home"}" "$link" ;;
        esac
    done
}

# real_profile_folders: the profile's folders as Windows has them. Wine makes
# Desktop, Documents, Music ... links into the Unix home, and Windows
# programs see a Unix link as a reparse point: Setup.exe writes no shortcut
# through one, as on Windows it would write none through a junction. Each
# such link becomes an empty real folder of its own.
real_profile_folders() {
    find "$WINEPREFIX/drive_c/users" -type l | while IFS= read -r link; do
        [ -d "$link" ] || continue
        rm -f "$link" && mkdir "$link" || return 1
    done
}

if [ -n "${WINE_PREFIX_TEMPLATE:-}" ]; then
    copy_template "$WINE_PREFIX_TEMPLATE" && real_profile_folders ||
        { echo "with-wine-prefix: cannot copy $WINE_PREFIX_TEMPLATE" >&2; exit 1; }
else
    mkdir -p "$HOME"
    "$WINE" wineboot -i >/dev/null 2>&1
    "$WINESERVER" -w >/dev/null 2>&1 || true
    real_profile_folders || { echo "with-wine-prefix: cannot make the profile's folders real" >&2; exit 1; }
    if [ -n "${WINE_PREFIX_KEEP:-}" ]; then
        rm -rf "$WINE_PREFIX_KEEP" && mkdir -p "$WINE_PREFIX_KEEP" &&
            cp -a "$WINEPREFIX" "$HOME" "$WINE_PREFIX_KEEP/" && printf '%s\n' "$HOME" >"$WINE_PREFIX_KEEP/home-path" ||
            { echo "with-wine-prefix: cannot keep the prefix in $WINE_PREFIX_KEEP" >&2; exit 1; }
    fi
fi
# Every Windows profile has a Quick Launch folder; a new Wine prefix does not.
appdata="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming"
mkdir -p "$appdata/Microsoft/Internet Explorer/Quick Launch"

"$@"
