#!/bin/sh
# The figures measured under Wine, run inside scripts/with-wine-prefix.sh
# (which provides WINE, WINESERVER and WINEPREFIX and cleans up after):
# start-up to the window shown, Setup.exe against the smallest window program,
# the paint time of the ready page, and a real install of N files against its
# floor.
#   wine_figures.sh SETUP_EXE BENCH_WIN64_DIR FILES FILE_KIB RUNS
# Prints "key value..." lines for scripts/bench.sh.
set -eu
setup_exe=$1 bench_dir=$2 files=$3 file_kib=$4 runs=$5
. scripts/wine-gui.sh
trap gui_end_all EXIT INT TERM

now_ns() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
win() { "$WINE" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
drive_c="$WINEPREFIX/drive_c"

# A package: Setup.exe, its manifest and FILES files of FILE_KIB KiB each.
package="$drive_c/BenchSetup"
mkdir -p "$package/Bench"
cp "$setup_exe" "$package/Setup.exe"
{
    printf 'Bench Setup\r\nBench\r\nC:\\BenchInstall\\\r\n%s\r\n' "$files"
    i=1
    while [ "$i" -le "$files" ]; do
        name=$(printf 'File%03d.bin' "$i")
        head -c "$((file_kib * 1024))" /dev/urandom >"$package/Bench/$name"
        printf '%s\r\n' "$name"
        i=$((i + 1))
    done
} >"$package/Setup.ini"

# Keep one wineserver for the whole run, so every start finds it running.
"$WINESERVER" -p >/dev/null 2>&1 || true
gui_start_xvfb

# Start-up: both programs in turns, from the package folder (Setup.exe reads
# its manifest there, as it does for a user).
cp "$bench_dir/min_window.exe" "$package/MinWindow.exe"
"$WINE" "$bench_dir/startup_probe.exe" "$runs" "Installer - Uninstaller" 'C:\BenchSetup' \
    'C:\BenchSetup\Setup.exe' 'C:\BenchSetup\MinWindow.exe' | tr -d '\r' >"$drive_c/startup.txt"
awk 'NR == 1 { print "startup_setup_ms", $1, $2, $3 } NR == 2 { print "startup_floor_ms", $1, $2, $3 }' \
    "$drive_c/startup.txt"

# Painting: the real window on its ready page (the package's manifest loaded),
# repainted whole 100 times; the GDI objects it holds before and after.
(cd "$package" && "$WINE" "$bench_dir/paint_bench.exe" 100) | tr -d '\r'

# Install: the procedure's own time, each run into a fresh install folder;
# the same with an empty file list shows the part that does not depend on N
# (shortcuts, the install folder, the setup files).
mkdir -p "$drive_c/BenchEmpty"
cp "$setup_exe" "$drive_c/BenchEmpty/Setup.exe"
printf 'Bench Setup\r\nBench\r\nC:\\BenchInstall\\\r\n1\r\n\r\n' >"$drive_c/BenchEmpty/Setup.ini"
time_installs() {
    times=""
    i=0
    while [ "$i" -lt "$runs" ]; do
        rm -rf "$drive_c/BenchInstall"
        t=$("$WINE" "$bench_dir/install_driver.exe" "$1" | tr -d '\r')
        times="$times$t
"
        i=$((i + 1))
    done
    printf '%s' "$times" | median
}
echo "install_empty_s $(time_installs 'C:\BenchEmpty')"
install_s=$(time_installs 'C:\BenchSetup')
copied=$(find "$drive_c/BenchInstall" -name 'File*.bin' | wc -l)
[ "$copied" -eq "$files" ] || { echo "wine_figures: the install copied $copied of $files files" >&2; exit 1; }
echo "install_s $install_s"

# Its floor: the pauses, plus what a crash-safe copy of the same files on the
# same disk must do: cp each file, then sync it to the disk (sync FILE is an
# fsync of that file), one after another, as the install's copies are.
cp_times=""
i=0
while [ "$i" -lt "$runs" ]; do
    rm -rf "$drive_c/CpTarget"
    mkdir -p "$drive_c/CpTarget"
    start=$(now_ns)
    for f in "$package/Bench"/*; do
        cp "$f" "$drive_c/CpTarget/"
        sync "$drive_c/CpTarget/${f##*/}"
    done
    cp_times="$cp_times$(( $(now_ns) - start ))
"
    i=$((i + 1))
done
echo "cp_s $(printf '%s' "$cp_times" | median | awk '{ printf "%.3f", $1 / 1e9 }')"
echo "install_files $files $((files * file_kib))"
