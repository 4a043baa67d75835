#!/bin/sh
# Measures the figures side by side in one run and prints one table (also
# written to BUILD/RESULTS.md):
#   - the engine's instructions per file-list entry for install and uninstall
#     at 1,000, 100,000 and 1,000,000 entries (callgrind, on the fake platform,
#     with the file list made as it is read and copies counted, not stored),
#     and the peak memory at each size and with one 512 MiB entry line;
#   - setupcheck's peak memory and time on a manifest of 2,000,000 missing
#     entries and on one with a single 512 MiB line;
#   - under Wine: start-up to the window shown, Setup.exe against the smallest
#     window program, in turns; the paint time of the ready page and the GDI
#     objects held before and after 100 repaints; a real install of N files against 0.3 s x N
#     plus cp of the same files;
#   - the size of build/win32/Setup.exe against the smallest static C++ program
#     with std::string and exceptions, and the DLLs it imports.
# Overrides: BENCH_BUILD_DIR (native, default build/bench), BENCH_WIN32 and
# BENCH_WIN64 (the product builds, default build/win32 and build/win64),
# BENCH_RUNS (runs per timed figure, default 5), BENCH_FILES and
# BENCH_FILE_KIB (the install package, default 20 files of 4096 KiB).
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
BUILD=${BENCH_BUILD_DIR:-build/bench}
WIN32_BUILD=${BENCH_WIN32:-build/win32}
WIN64_BUILD=${BENCH_WIN64:-build/win64}
RUNS=${BENCH_RUNS:-5}
FILES=${BENCH_FILES:-20}
FILE_KIB=${BENCH_FILE_KIB:-4096}
LONG_LINE=536870912
# A line costs what its kept start does: the goal for one of LONG_LINE bytes.
LONG_LINE_GOAL_KIB=8192

log() { printf '%s\n' "$*" >&2; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v r="$1" -v g="$2" 'BEGIN { print (r <= g ? "met" : "NOT met") }'; }

log "bench: building"
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DSETUP_BENCH=ON >/dev/null
cmake --build "$BUILD" -j2 --target engine_bench setupcheck >/dev/null
cmake -S bench/windows -B "$BUILD/win64" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD/win64" -j2 >/dev/null
cmake -S bench/windows -B "$BUILD/win32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build "$BUILD/win32" -j2 --target size_floor >/dev/null
engine="$BUILD/bench/engine_bench"

# Instructions inside the procedure alone (the program turns collection on
# around it); callgrind counts the same on every run, so one run per size.
instructions() {
    valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=/dev/null "$engine" "$1" "$2" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
# Peak resident memory in KiB, median of three runs.
peak_kib() {
    for _ in 1 2 3; do "$engine" "$@" | awk '{ print $6 }'; done | median
}

table=""
row() { table="$table| $1 | $2 | $3 | $4 | $5 |
"; }

for mode in install uninstall; do
    log "bench: $mode, callgrind at 0, 1,000, 100,000 and 1,000,000 entries"
    base=$(instructions "$mode" 0)
    per=""
    for n in 1000 100000 1000000; do
        total=$(instructions "$mode" "$n")
        per="$per $(awk -v t="$total" -v b="$base" -v n="$n" 'BEGIN { printf "%.0f", (t - b) / n }')"
    done
    set -- $per
    flat=$(ratio "$3" "$1")
    row "$mode: instructions per entry at 1k / 100k / 1M entries" "$1 / $2 / $3" "the 1k figure" \
        "1M / 1k = $flat" "flat (<= 1.10): $(verdict "$flat" 1.10)"

    log "bench: $mode, peak memory"
    m1=$(peak_kib "$mode" 1000)
    m2=$(peak_kib "$mode" 100000)
    m3=$(peak_kib "$mode" 1000000)
    grow=$(ratio "$m3" "$m1")
    row "$mode: peak memory (KiB) at 1k / 100k / 1M entries" "$m1 / $m2 / $m3" "the 1k figure" \
        "1M / 1k = $grow" "flat (<= 1.10): $(verdict "$grow" 1.10)"
    long=$(peak_kib "$mode" 1000 "$LONG_LINE")
    row "$mode: peak memory with one 512 MiB entry line" "$long KiB (+$(( long - m1 )) KiB)" \
        "the 1k figure, $m1 KiB" "+$(( long - m1 )) KiB" \
        "<= +$LONG_LINE_GOAL_KIB KiB: $(verdict "$(( long - m1 ))" "$LONG_LINE_GOAL_KIB")"
done

# setupcheck on garbage: its peak memory (KiB) and time (s) on a package, by
# GNU time; median of three runs. Findings go to /dev/null.
checkcost() {
    for _ in 1 2 3; do
        /usr/bin/time -f '%M %e' -o "$pkg/time" "$BUILD/setupcheck" "$1" >/dev/null 2>&1 || true
        tail -n 1 "$pkg/time"  # after "Command exited with non-zero status 2"
    done | sort -n | awk '{ m[NR] = $1; t[NR] = $2 } END { print m[2], t[2] }'
}
pkg=$(mktemp -d "${TMPDIR:-/tmp}/bench-setupcheck.XXXXXX")
trap 'rm -rf "$pkg"' EXIT
mkdir -p "$pkg/small/Demo" "$pkg/many/Demo" "$pkg/long/Demo"
for dir in small many long; do printf 'Bench\r\nDemo\r\nC:\\Program Files\\Demo\\\r\n' >"$pkg/$dir/Setup.ini"; done
awk 'BEGIN { printf "1000\r\n"; for (i = 1; i <= 1000; i++) printf "File%07d.dat\r\n", i }' >>"$pkg/small/Setup.ini"
awk 'BEGIN { printf "2000000\r\n"; for (i = 1; i <= 2000000; i++) printf "File%07d.dat\r\n", i }' >>"$pkg/many/Setup.ini"
{ printf '1\r\n'; head -c "$LONG_LINE" /dev/zero | tr '\0' 'L'; printf '\r\n'; } >>"$pkg/long/Setup.ini"
log "bench: setupcheck on 1,000 and 2,000,000 missing entries and on one 512 MiB line"
set -- $(checkcost "$pkg/small")
small_kib=$1 small_s=$2
set -- $(checkcost "$pkg/many")
many_kib=$1 many_s=$2
grow=$(ratio "$many_kib" "$small_kib")
row "setupcheck: peak memory (KiB) and time at 1k / 2M missing entries" \
    "$small_kib KiB, $small_s s / $many_kib KiB, $many_s s" "the 1k figure" "2M / 1k = $grow" \
    "flat (<= 1.10): $(verdict "$grow" 1.10)"
set -- $(checkcost "$pkg/long")
long_kib=$1 long_s=$2
row "setupcheck: peak memory and time with one 512 MiB line" "$long_kib KiB, $long_s s" \
    "the 1k figure, $small_kib KiB" "+$(( long_kib - small_kib )) KiB" \
    "<= +$LONG_LINE_GOAL_KIB KiB: $(verdict "$(( long_kib - small_kib ))" "$LONG_LINE_GOAL_KIB")"

log "bench: size of $WIN32_BUILD/Setup.exe"
setup_size=$(stat -c %s "$WIN32_BUILD/Setup.exe")
floor_size=$(stat -c %s "$BUILD/win32/size_floor.exe")
size_ratio=$(ratio "$setup_size" "$floor_size")
row "size of Setup.exe (win32, pictures included), bytes" "$setup_size" "$floor_size (static C++ floor)" \
    "$size_ratio" "<= 1.15: $(verdict "$size_ratio" 1.15)"
imports=$(i686-w64-mingw32-objdump -p "$WIN32_BUILD/Setup.exe" | sed -n 's/.*DLL Name: //p' | tr '\n' ' ')
foreign=""
for dll in $imports; do
    case $(printf '%s' "$dll" | tr 'A-Z' 'a-z') in
        kernel32.dll | user32.dll | gdi32.dll | advapi32.dll | shell32.dll | ole32.dll | oleaut32.dll | \
            comctl32.dll | comdlg32.dll | msimg32.dll | msvcrt.dll | uuid.dll | shlwapi.dll | winmm.dll | version.dll) ;;
        *) foreign="$foreign $dll" ;;
    esac
done
row "imports of Setup.exe" "$imports" "Windows' own DLLs" "-" \
    "none beyond them: $([ -z "$foreign" ] && echo met || echo "NOT met:$foreign")"

log "bench: under Wine (start-up, $RUNS runs each; install of $FILES x $FILE_KIB KiB, $RUNS runs)"
wine_out=$(sh scripts/with-wine-prefix.sh sh bench/wine_figures.sh "$root/$WIN64_BUILD/Setup.exe" \
    "$root/$BUILD/win64" "$FILES" "$FILE_KIB" "$RUNS")
value() { printf '%s\n' "$wine_out" | awk -v k="$1" -v f="$2" '$1 == k { print $f }'; }
s_med=$(value startup_setup_ms 2)
f_med=$(value startup_floor_ms 2)
s_ratio=$(ratio "$s_med" "$f_med")
row "start-up to window shown and drawn (win64, Wine), median ms" "$s_med (min $(value startup_setup_ms 3))" \
    "$f_med (min $(value startup_floor_ms 3), smallest window program)" \
    "$s_ratio (of the minimums: $(ratio "$(value startup_setup_ms 3)" "$(value startup_floor_ms 3)"))" \
    "<= 1.10: $(verdict "$s_ratio" 1.10)"
p_med=$(value paint_ms 2)
row "repaint of the whole ready page (win64, Wine), median ms of 100" "$p_med (min $(value paint_ms 3))" "-" "-" "-"
g_before=$(value gdi_objects 2)
g_after=$(value gdi_objects 3)
row "GDI objects held before / after 100 repaints" "$g_before / $g_after" "the count before" \
    "+$(( g_after - g_before ))" "constant: $([ "$g_after" -le "$g_before" ] && echo met || echo "NOT met")"
install_s=$(value install_s 2)
cp_s=$(value cp_s 2)
floor_s=$(awk -v n="$FILES" -v c="$cp_s" 'BEGIN { printf "%.3f", 0.3 * n + c }')
i_ratio=$(ratio "$install_s" "$floor_s")
row "install of $FILES files, $(( FILES * FILE_KIB / 1024 )) MiB (win64, Wine), median s" \
    "$install_s (of which $(value install_empty_s 2) with an empty list)" \
    "$floor_s (0.3 s x $FILES + cp and sync of each file $cp_s s)" "$i_ratio" "<= 1.03: $(verdict "$i_ratio" 1.03)"

header="| figure | measured | floor or reference | ratio | goal |
|---|---|---|---|---|
"
printf '%s%s' "$header" "$table" | tee "$BUILD/RESULTS.md"
