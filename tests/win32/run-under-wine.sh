#!/bin/sh
# Runs one Windows test program inside the current Wine prefix (made by
# scripts/with-wine-prefix.sh), then has lnkinfo, an independent reader of the
# shell-link format, check every shortcut file that the program recorded.
#   run-under-wine.sh [--no-links] PROGRAM.exe [GTEST ARGS...]
# --no-links: a program that writes no shortcut (nothing is read back).
set -u
links=yes
if [ "$1" = --no-links ]; then
    links=no
    shift
fi
program=$1
shift

: "${WINE:?run this through scripts/with-wine-prefix.sh}"
checks_windows='C:\link-checks.txt'
checks="$WINEPREFIX/drive_c/link-checks.txt"
rm -f "$checks" "$checks".*
export SETUP_LINK_CHECKS="$checks_windows"
# Wine takes its code pages from the Linux locale: this one gives ANSI 1252 and
# OEM 437, as on a US Windows, whatever the caller's locale.
export LC_ALL=C.UTF-8

# A run that hangs is ended, with every program of the prefix, and fails,
# naming the case that was running: a hang is a fault to look into, never
# tried again. The limit is stretched with the tier's waits.
limit=$(( ${WINE_TEST_TIMEOUT:-120} * ${GUI_TIME_SCALE:-1} ))
output="$WINEPREFIX/test-output.txt"
timeout -k 10 "$limit" "$WINE" "$program" "$@" >"$output" 2>&1
status=$?
cat "$output"
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    # The last case GoogleTest started and never ended.
    hung=$(awk '/^\[ RUN      \] / { running = $4 } /^\[       OK \] |^\[  FAILED  \] / { if ($4 == running) running = "" }
                END { print running }' "$output" | tr -d '\r')
    echo "$program hung under Wine for $limit s in ${hung:-no case (before the first or after the last)}"
    "$WINESERVER" -k >/dev/null 2>&1
    "$WINESERVER" -w >/dev/null 2>&1
    exit 1
fi
[ "$status" -eq 0 ] || { echo "$program failed ($status)"; exit "$status"; }
[ "$links" = yes ] || exit 0

if [ ! -s "$checks" ]; then
    echo "lnkinfo: $program recorded no shortcut file to check"
    exit 1
fi

# The list is in the ANSI code page (1252); lnkinfo prints UTF-8.
failures=0
count=0
tab=$(printf '\t')
iconv -f WINDOWS-1252 -t UTF-8 "$checks" > "$checks.utf8" || exit 1
while IFS="$tab" read -r copy target folder link; do
    count=$((count + 1))
    file=$("$WINE" winepath -u "$copy" 2>/dev/null)
    info=$(lnkinfo -c windows-1252 "$file" 2>&1)
    local_path=$(printf '%s\n' "$info" | sed -n 's/^[[:space:]]*Local path[[:space:]]*: //p' | head -n 1)
    working=$(printf '%s\n' "$info" | sed -n 's/^[[:space:]]*Working directory[[:space:]]*: //p' | head -n 1)
    if [ "$local_path" != "$target" ] || [ "$working" != "$folder" ]; then
        failures=$((failures + 1))
        printf "lnkinfo: %s\n" "$link"
        printf "  Local path        '%s', expected '%s'\n" "$local_path" "$target"
        printf "  Working directory '%s', expected '%s'\n" "$working" "$folder"
        [ -n "$local_path$working" ] || printf '%s\n' "$info" | sed 's/^/  | /'

    fi
done < "$checks.utf8"
echo "lnkinfo: $count shortcut files read, $failures wrong"
[ "$failures" -eq 0 ]
