#!/bin/sh
# The demo: lays out a demo package under build/demo and runs its Setup.exe
# under Wine, in a private prefix that is deleted afterwards.
#   - With a reachable display ($DISPLAY): opens the real window for you.
#   - Without one: starts Xvfb and walks through install, OK, uninstall and OK
#     with real mouse clicks, saving a screenshot of each page to build/demo/.
# The run uses the x86_64 twin (64-bit Wine only, here); build/demo/shipping
# holds the 32-bit product package as it would ship.
set -eu
cd "$(dirname "$0")/.."
root=$PWD

# The builds to take the programs from (make's folders unless told otherwise).
win64=${DEMO_WIN64_BUILD:-$root/build/win64}
win32=${DEMO_WIN32_BUILD:-$root/build/win32}
for f in "$win64/Setup.exe" "$win64/demo/Demo.exe" "$win64/window_probe.exe"; do
    [ -f "$f" ] || { echo "demo: $f is missing; run 'make demo' (it builds first)" >&2; exit 1; }
done

out="$root/build/demo"
rm -rf "$out/package" "$out/shipping"
mkdir -p "$out"

# lay_out FOLDER SETUP_EXE DEMO_EXE: Setup.exe, Setup.ini and the application's
# folder named after the program.
lay_out() {
    mkdir -p "$1/Demo"
    cp "$2" "$1/Setup.exe"
    cp "$root/demo/package/Setup.ini" "$1/Setup.ini"
    cp "$root"/demo/package/Demo/* "$1/Demo/"
    cp "$3" "$1/Demo/Demo.exe"
}
lay_out "$out/package" "$win64/Setup.exe" "$win64/demo/Demo.exe"
if [ -f "$win32/Setup.exe" ] && [ -f "$win32/demo/Demo.exe" ]; then
    lay_out "$out/shipping" "$win32/Setup.exe" "$win32/demo/Demo.exe"
fi
echo "demo: package laid out in $out/package"

mode=headless
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    mode=interactive
fi
export DEMO_PACKAGE="$out/package" DEMO_SHOTS="$out" PROBE="$win64/window_probe.exe"
exec sh "$root/scripts/with-wine-prefix.sh" sh "$root/scripts/demo-run.sh" "$mode"
