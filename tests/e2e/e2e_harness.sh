# The frame shared by the end-to-end test scripts: arguments, one Xvfb for the
# whole script, cases run one by one with what each changed reset afterwards,
# and readers for the Setup window's state as window_probe shows it.
# Sourced by a test script run inside scripts/with-wine-prefix.sh:
#   sh with-wine-prefix.sh sh SCRIPT.sh SETUP_EXE PROBE_EXE DEMO_EXE [FILE_HOLDER [SHELL_STAND_IN [START_ROUTE]]]
# A case is a shell function run in a subshell; `fail` ends it as failed,
# `e2e_known_failure` as a known fault of the emulated Wine (never a pass).

E2E_SCRIPTS=${E2E_SCRIPTS:-$(cd "$(dirname "$0")/../../scripts" && pwd)}
. "$E2E_SCRIPTS/wine-gui.sh"

SETUP_EXE=$1
PROBE=$2
DEMO_EXE=$3
HOLDER=${4:-}
SHELL_STAND_IN=${5:-}
START_ROUTE=${6:-}
E2E_NAME=$(basename "$0" .sh)
E2E_ARTEFACTS="$PWD/artefacts/$E2E_NAME"   # screenshots and dumps of failed cases
E2E_PASSED=0
E2E_FAILED=""
E2E_KNOWN=""                               # cases ended by e2e_known_failure

trap gui_end_all EXIT
trap 'exit 130' INT TERM

# Windows places in this prefix, as Unix paths.
E2E_USER_DIR=$(gui_profile)
E2E_ROAMING="$E2E_USER_DIR/AppData/Roaming"
E2E_PROGRAMS="$E2E_ROAMING/Microsoft/Windows/Start Menu/Programs"
E2E_INSTALL_DIR_WIN='C:\Program Files\Demo\'
E2E_INSTALL_DIR=$(gui_c "Program Files/Demo")
E2E_PACKAGE=$(gui_c "package")
E2E_REMOVAL_SCRIPT=$(gui_c "uninstall.bat")

# The six shortcuts an install of "Demo" writes.
e2e_shortcuts() { gui_shortcut_paths Demo; }

# e2e_expect_installed ENTRY...: Setup.exe, Setup.ini and every entry lie in
# the install folder, byte for byte as in the package.
e2e_expect_installed() {
    for f in Setup.exe Setup.ini; do
        cmp -s "$E2E_PACKAGE/$f" "$E2E_INSTALL_DIR/$f" || fail "$f differs from the package's or is missing"
    done
    for f in "$@"; do
        cmp -s "$E2E_PACKAGE/Demo/$f" "$E2E_INSTALL_DIR/$f" || fail "$f differs from the package's or is missing"
    done
}

fail() {
    printf '    FAIL: %s\n' "$*"
    exit 1
}

# e2e_emulated: this run is the 32-bit Wine of the emulated VM (its runner
# says so, and the machine is QEMU's), not merely one with stretched waits.
e2e_emulated() {
    [ "${E2E_EMULATED:-}" = 1 ] && grep -qi qemu /sys/class/dmi/id/sys_vendor 2>/dev/null
}

# e2e_known_failure WHAT: ends the case as a known fault of the emulated Wine,
# counted and named apart from passes and failures, its evidence kept.
e2e_known_failure() {
    printf '    KNOWN FAILURE: %s\n' "$*"
    exit 3
}

# e2e_process_state PID...: each process's state and its threads' (state,
# kernel wait channel, name), for the evidence of a process that hangs.
e2e_process_state() {
    for e2e_pid in "$@"; do
        printf 'process %s: %s\n' "$e2e_pid" "$(grep -E '^(Name|State|Threads):' "/proc/$e2e_pid/status" 2>/dev/null | tr '\t\n' '  ')"
        for e2e_task in /proc/"$e2e_pid"/task/*; do
            [ -d "$e2e_task" ] || continue
            printf '  thread %s %s: state %s, waits in %s\n' "${e2e_task##*/}" "$(cat "$e2e_task/comm" 2>/dev/null)" \
                "$(sed 's/^.*) //' "$e2e_task/stat" 2>/dev/null | cut -d' ' -f1)" "$(cat "$e2e_task/wchan" 2>/dev/null)"
        done
    done
}

# e2e_note_processes PID...: their state goes with the case's evidence.
e2e_note_processes() {
    mkdir -p "$E2E_ARTEFACTS"
    e2e_process_state "$@" >>"$E2E_ARTEFACTS/$E2E_CASE.processes"
}

# e2e_prefix_pids PROGRAM_PATH: the Unix processes of that Windows program in
# this prefix (Wine gives its Unix process the Windows program path as command
# line, and the prefix in its environment; other test programs running at the
# same time install the same paths in prefixes of their own).
e2e_prefix_pids() {
    for e2e_pid in $(ps -eo pid=,args= |
        program="$1" awk '{ pid = $1; sub(/^ *[0-9]+ /, "") } index($0, ENVIRON["program"]) == 1 { print pid }'); do
        tr '\0' '\n' <"/proc/$e2e_pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$e2e_pid"
    done
}

# expect_eq ACTUAL EXPECTED WHAT
expect_eq() {
    [ "$1" = "$2" ] || fail "$3: got '$1', expected '$2'"
}

# e2e_write_lines FILE LINE...: a text file with CR LF line ends.
e2e_write_lines() {
    e2e_file=$1
    shift
    : >"$e2e_file"
    for e2e_line in "$@"; do printf '%s\r\n' "$e2e_line" >>"$e2e_file"; done
}

# e2e_package MANIFEST_LINE...: lays out the package folder: Setup.exe, a
# Setup.ini of the given lines (none: no manifest) and the application folder
# "Demo" with the demo program and one small text file per further entry.
e2e_package() {
    rm -rf "$E2E_PACKAGE"
    mkdir -p "$E2E_PACKAGE/Demo"
    cp "$SETUP_EXE" "$E2E_PACKAGE/Setup.exe"
    cp "$DEMO_EXE" "$E2E_PACKAGE/Demo/Demo.exe"
    [ $# -eq 0 ] && return 0
    e2e_write_lines "$E2E_PACKAGE/Setup.ini" "$@"
    [ $# -gt 4 ] || return 0
    shift 4
    for e2e_entry in "$@"; do
        [ -z "$e2e_entry" ] && break
        [ -e "$E2E_PACKAGE/Demo/$e2e_entry" ] || printf 'This is %s.\r\n' "$e2e_entry" >"$E2E_PACKAGE/Demo/$e2e_entry"
    done
}

# e2e_start_package: starts the package's Setup.exe from the package folder.
e2e_start_package() { gui_start "$E2E_PACKAGE" 'C:\package\Setup.exe'; }

# e2e_open_package: starts it and waits for its window.
e2e_open_package() {
    e2e_start_package
    e2e_wait_window
}

# e2e_wait_window: waits for the Setup window, shown and painted. Win32 calls
# it shown a moment before X has mapped it; a click before then would land on
# the root window. The lime banner text on the screen shows it is there.
e2e_wait_window() {
    if ! gui_wait_window 60; then
        # A program that ended first says how: its exit code tells a refusal
        # to start (1) from a crash.
        if [ -n "$GUI_PROGRAM_PID" ] && gui_not_running; then
            gui_wait_exit
            fail "the Setup window did not appear: Setup.exe ended first with exit code $GUI_EXIT_CODE"
        fi
        fail "the Setup window did not appear"
    fi
    e2e_read_layout
    gui_wait 30 e2e_banner_on_screen || fail "the Setup window was not drawn"
}
e2e_banner_on_screen() {
    gui_shot "$HOME/screen.png" && e2e_banner_is_lime "$HOME/screen.png"
}
# e2e_banner_is_lime SCREENSHOT: the banner's lime text is on the screen.
e2e_banner_is_lime() {
    # shellcheck disable=SC2046
    [ "$(gui_colour_count "$1" $(e2e_rect Banner) 00FF00)" -ge 50 ]
}

# e2e_control_id NAME: the id of the part (gui_control_id).
e2e_control_id() { gui_control_id "$1"; }

# e2e_snapshot: reads the window now into E2E_DUMP.
e2e_snapshot() { E2E_DUMP=$(gui_dump) || fail "the Setup window is gone"; }

# e2e_field NAME FIELD: a field of a control in the last snapshot, found by
# its id. FIELD is one of class text visible enabled check position x y
# width height.
e2e_field() {
    e2e_id=$(e2e_control_id "$1") || fail "unknown control $1"
    printf '%s\n' "$E2E_DUMP" | awk -F'\t' -v id="$e2e_id" -v field="$2" '
        BEGIN { split("class text visible enabled check position x y width height", names, " ");
                for (i in names) column[names[i]] = i + 1 }
        $1 == "child" && $12 == id { print $(column[field]); exit }'
}

# e2e_focus: the name of the control that has the keyboard focus in the last
# snapshot ("none" when no control of the window has it).
e2e_focus() {
    e2e_focus_id=$(printf '%s\n' "$E2E_DUMP" | awk -F'\t' '$1 == "focus" { print $2; exit }')
    for e2e_name in Background Banner StartPicture ExitPicture ExitCaption StartCaption OkPicture OkCaption \
        PathCaption PathBox ProgressBar Install Uninstall; do
        [ "$(e2e_control_id "$e2e_name")" = "$e2e_focus_id" ] && { echo "$e2e_name"; return; }
    done
    echo none
}

# The controls' places, read once the window is shown (they never move):
# one "id x y width height" line per control, client coordinates.
E2E_LAYOUT=""
e2e_read_layout() {
    e2e_snapshot
    E2E_LAYOUT=$(printf '%s\n' "$E2E_DUMP" | awk -F'\t' '$1 == "child" { print $12, $8, $9, $10, $11 }')
}

# e2e_point NAME DX DY: the client point DX, DY from the control's top-left
# corner ("x y"); a negative DX or DY means the middle.
e2e_point() {
    e2e_id=$(e2e_control_id "$1") || fail "unknown control $1"
    e2e_at=$(printf '%s\n' "$E2E_LAYOUT" | awk -v id="$e2e_id" -v dx="$2" -v dy="$3" '
        $1 == id { print $2 + (dx < 0 ? int($4 / 2) : dx), $3 + (dy < 0 ? int($5 / 2) : dy); exit }')
    [ -n "$e2e_at" ] || fail "no control $1 in the window"
    echo "$e2e_at"
}

# e2e_rect NAME: the control's "x y width height" in client coordinates.
e2e_rect() {
    e2e_id=$(e2e_control_id "$1") || fail "unknown control $1"
    printf '%s\n' "$E2E_LAYOUT" | awk -v id="$e2e_id" '$1 == id { print $2, $3, $4, $5; exit }'
}

# e2e_click_on NAME DX DY: a real click there.
e2e_click_on() {
    e2e_at=$(e2e_point "$@") || exit 1
    # shellcheck disable=SC2086
    gui_click $e2e_at
}

# e2e_click_control WHAT: where a user clicks: the middle of a button's
# caption, the picture of OK beside its caption, or the glyph of an option.
e2e_click_control() {
    case $1 in
    Start) e2e_click_on StartCaption -1 -1 ;;
    Exit) e2e_click_on ExitCaption -1 -1 ;;
    OK) e2e_click_on OkCaption -1 -1 ;;
    OKPicture) e2e_click_on OkPicture 4 -1 ;;
    Install) e2e_click_on Install 9 9 ;;
    Uninstall) e2e_click_on Uninstall 9 9 ;;
    *) return 1 ;;
    esac
}

# e2e_path_label: the caption label above the path box.
e2e_path_label() { e2e_field PathCaption text; }

# e2e_expect_page ready|finished: the buttons shown and hidden on that page.
e2e_expect_page() {
    case $1 in
    ready) e2e_shown="StartPicture StartCaption ExitPicture ExitCaption" e2e_hidden="OkPicture OkCaption" ;;
    finished) e2e_shown="OkPicture OkCaption" e2e_hidden="StartPicture StartCaption ExitPicture ExitCaption" ;;
    esac
    for e2e_c in $e2e_shown; do expect_eq "$(e2e_field "$e2e_c" visible)" 1 "$e2e_c shown on the $1 page"; done
    for e2e_c in $e2e_hidden; do expect_eq "$(e2e_field "$e2e_c" visible)" 0 "$e2e_c hidden on the $1 page"; done
}

# e2e_option_is NAME CHECK: polled until the option shows that check state.
e2e_option_is() {
    e2e_snapshot
    [ "$(e2e_field "$1" check)" = "$2" ]
}

# e2e_wait_option NAME CHECK: after a click, waits for the option to follow.
e2e_wait_option() {
    gui_wait 15 e2e_option_is "$1" "$2" || fail "$1 did not become $([ "$2" = 1 ] && echo checked || echo clear)"
}

# e2e_close_by_exit: clicks Exit and expects a clean end.
e2e_close_by_exit() {
    e2e_click_control Exit
    e2e_expect_clean_end "Exit"
}

# e2e_expect_clean_end WHAT [CODE]: the program ends on its own with CODE
# (Setup.exe's own Windows code; Wine gives it to Linux modulo 256), or, when
# no CODE is given, with one of its own codes (0 done, 1602 cancelled, 1603
# failed, 1605 not installed, 1619 no usable manifest, 3010 done after a
# restart), not with a crash's.
e2e_expect_clean_end() {
    gui_wait 30 gui_not_running || fail "the program still runs after $1"
    gui_wait_exit
    if [ -n "${2:-}" ]; then
        expect_eq "$GUI_EXIT_CODE" $(($2 % 256)) "exit code after $1 (Windows code $2)"
        return
    fi
    case $GUI_EXIT_CODE in
    0 | 66 | 67 | 69 | 83 | 194) ;;
    *) fail "exit code after $1: got '$GUI_EXIT_CODE', not one of Setup.exe's own" ;;
    esac
}

# e2e_expect_clean_end_with_no_message WHAT: as e2e_expect_clean_end, and no
# message box came first. A box would come from the handler that showed the
# page and disable the window, so a program that has ended after the click
# WHAT showed none; one that shows a box fails at once.
e2e_expect_clean_end_with_no_message() {
    gui_wait 30 e2e_ended_or_message || fail "the program still runs after $1"
    e2e_box=$(gui_probe dump | awk -F'\t' '$1 == "msgbox"' | head -n 1)
    [ -z "$e2e_box" ] || fail "a message box appeared: $(printf '%s\n' "$e2e_box" | cut -f3)"
    gui_wait_exit
    expect_eq "$GUI_EXIT_CODE" 0 "exit code after $1"
}
e2e_ended_or_message() { gui_not_running || ! gui_no_msgbox; }

# e2e_next_message: the text of the next message box ("|" between its lines),
# after which its OK is pressed.
e2e_next_message() {
    e2e_next_box=$(gui_wait_msgbox 60) || fail "no message box"
    printf '%s\n' "$e2e_next_box" | cut -f3
    gui_press_msgbox_ok "$e2e_next_box" || fail "the message box did not close on OK"
}

# e2e_box_has_icon: a message box is shown with its icon (it is shown a
# moment before its icon is set: poll it with gui_wait); its line in E2E_BOX.
e2e_box_has_icon() {
    E2E_BOX=$(gui_wait_msgbox 5) && [ "$(printf '%s\n' "$E2E_BOX" | cut -f4)" = 1 ]
}

# e2e_expect_no_shortcuts [NAME]: none of the shortcuts an install of program
# NAME (Demo) writes exists, nor its program group.
e2e_expect_no_shortcuts() {
    gui_shortcut_paths "${1:-Demo}" | while IFS= read -r e2e_link; do
        if [ -e "$e2e_link" ]; then fail "a shortcut was written or left behind: $e2e_link"; fi
    done || exit 1
    [ ! -e "$E2E_PROGRAMS/${1:-Demo}" ] || fail "the program group of ${1:-Demo} is there"
}

# e2e_open_the_installed_copy: starts the installed Setup.exe in the install
# folder, as the "Uninstall" shortcut does, and waits for its window.
e2e_open_the_installed_copy() {
    gui_start "$E2E_INSTALL_DIR" "${E2E_INSTALL_DIR_WIN}Setup.exe"
    e2e_wait_window
}

# e2e_start_uninstall: checks Uninstall and presses Start.
e2e_start_uninstall() {
    e2e_click_control Uninstall
    e2e_wait_option Uninstall 1
    e2e_click_control Start
}

# e2e_uninstall_from_the_installed_copy: both, one after the other.
e2e_uninstall_from_the_installed_copy() {
    e2e_open_the_installed_copy
    e2e_start_uninstall
}

# e2e_reset: ends every program of the prefix and undoes what a case may have
# written (install folder, shortcuts, removal script, package), and what a
# script's cases make besides: the function that E2E_RESET_MORE names, if any.
e2e_reset() {
    gui_end_programs
    [ -z "${E2E_RESET_MORE:-}" ] || "$E2E_RESET_MORE"
    rm -rf "$E2E_INSTALL_DIR" "$E2E_PACKAGE" "$E2E_REMOVAL_SCRIPT" "$E2E_PROGRAMS/Demo" "$(gui_c app)"
    e2e_shortcuts | while IFS= read -r e2e_link; do rm -f "$e2e_link"; done
}

# Wine's desktop shell (explorer.exe /desktop) answers the desktop-shell
# route of a start, as Windows' Explorer does; Wine has no shell window.
# e2e_end_desktop_shell: ends it, as a user may end their own shell. A Wine
# program started afterwards brings it back: the programs started so far
# find no desktop shell.
e2e_end_desktop_shell() {
    "$WINE" taskkill /f /im explorer.exe >/dev/null 2>&1 || fail "could not end the desktop shell"
}

# e2e_start_shell_stand_in: a stand-in whose window is the desktop's shell
# window (tests/e2e/shell_stand_in.cpp), running until the prefix's programs
# end; returns once the window is registered.
e2e_start_shell_stand_in() {
    [ -n "$SHELL_STAND_IN" ] || fail "no stand-in shell was given to the script"
    e2e_shell_ready=$(gui_c shell-ready)
    rm -f "$e2e_shell_ready"
    gui_start_desktop
    ("$WINE" "$SHELL_STAND_IN" 'C:\shell-ready' >/dev/null 2>&1 &)
    gui_wait 30 test -e "$e2e_shell_ready" || fail "the stand-in shell did not register its window"
}

# e2e_hold_file WINDOWS_PATH: the file holder (tests/e2e/file_holder.cpp)
# holds the file open, as the running application or a virus scanner would,
# until e2e_release_file; returns once it holds it.
e2e_hold_file() {
    e2e_held_ready=$(gui_c held.ready)
    e2e_held_stop=$(gui_c held.stop)
    rm -f "$e2e_held_ready" "$e2e_held_stop"
    "$WINE" "$HOLDER" "$1" 'C:\held.ready' 'C:\held.stop' >/dev/null 2>&1 &
    e2e_holder=$!
    gui_wait 60 test -e "$e2e_held_ready" || fail "the file holder did not start"
}

# e2e_release_file: lets the held file go and waits until the holder has ended.
e2e_release_file() {
    : >"$e2e_held_stop"
    wait "$e2e_holder"
    rm -f "$e2e_held_ready" "$e2e_held_stop"
}

# e2e_keep_evidence NAME: the screen and the window's state of a failed case.
e2e_keep_evidence() {
    mkdir -p "$E2E_ARTEFACTS"
    gui_shot "$E2E_ARTEFACTS/$1.png" 2>/dev/null || true
    gui_dump >"$E2E_ARTEFACTS/$1.dump" 2>&1 || true
    gui_probe windows >>"$E2E_ARTEFACTS/$1.dump" 2>&1 || true
    cat "$E2E_ARTEFACTS/$1.processes" >>"$E2E_ARTEFACTS/$1.dump" 2>/dev/null || true
    if [ -s "$GUI_PROGRAM_ERRORS" ]; then
        printf 'what Wine said while starting the programs of the case:\n'
        cat "$GUI_PROGRAM_ERRORS"
    fi >>"$E2E_ARTEFACTS/$1.dump"
    printf '    window state (%s):\n' "$E2E_ARTEFACTS/$1.dump"
    sed 's/^/      /' "$E2E_ARTEFACTS/$1.dump"
}

# run_case NAME [keep]: runs case_NAME; resets afterwards unless "keep" (the
# next case builds on its result). E2E_CASES, when set, names the only cases
# to run (space-separated). E2E_PART=K/N runs only part K of N: the cases are
# dealt out in turn, a case kept for the next going with it.
run_case() {
    run_case_group=${E2E_GROUP:-0}
    [ "${2:-}" = keep ] || E2E_GROUP=$((run_case_group + 1))
    if [ -n "${E2E_PART:-}" ] && [ $((run_case_group % ${E2E_PART#*/} + 1)) -ne "${E2E_PART%/*}" ]; then
        return 0
    fi
    case " ${E2E_CASES:-$1} " in *" $1 "*) ;; *) return 0 ;; esac
    printf '  %s\n' "$1"
    E2E_CASE=$1
    rm -f "$E2E_ARTEFACTS/$1.processes"
    mkdir -p "$E2E_ARTEFACTS"
    GUI_PROGRAM_ERRORS="$E2E_ARTEFACTS/$1.wine-errors"
    : >"$GUI_PROGRAM_ERRORS"
    run_case_since=$(date +%s)
    # Only `fail` fails a case: a check's false result as the last command
    # of a case does not.
    ( "case_$1"; exit 0 )
    case $? in
    0)
        E2E_PASSED=$((E2E_PASSED + 1))
        rm -f "$GUI_PROGRAM_ERRORS"
        ;;
    3)
        E2E_KNOWN="$E2E_KNOWN $1"
        e2e_keep_evidence "$1"
        ;;
    *)
        E2E_FAILED="$E2E_FAILED $1"
        e2e_keep_evidence "$1"
        ;;
    esac
    [ "${2:-}" = keep ] || e2e_reset
    # Where a script's time goes, for the test-time figures.
    printf '    (%d s with its reset)\n' "$(($(date +%s) - run_case_since))"
}

# e2e_begin: one Xvfb for every case of the script.
e2e_begin() {
    for e2e_arg in "$SETUP_EXE" "$PROBE" "$DEMO_EXE"; do
        [ -f "$e2e_arg" ] || { echo "$E2E_NAME: missing $e2e_arg"; exit 2; }
    done
    gui_start_xvfb || exit 2
    printf '%s on %s\n' "$E2E_NAME" "$DISPLAY"
}

# e2e_finish: the summary line and the script's result; known failures get a
# line of their own and do not fail the script.
e2e_finish() {
    [ -z "$E2E_KNOWN" ] || printf '%s: %d known failures:%s\n' "$E2E_NAME" "$(echo $E2E_KNOWN | wc -w)" "$E2E_KNOWN"
    if [ -z "$E2E_FAILED" ]; then
        printf '%s: all %d cases passed\n' "$E2E_NAME" "$E2E_PASSED"
        exit 0
    fi
    printf '%s: %d passed, failed:%s\n' "$E2E_NAME" "$E2E_PASSED" "$E2E_FAILED"
    exit 1
}
