#!/bin/sh
# Setup.exe as deployment tools run it: driven only by its command line, read
# only by its exit codes (in full, through a batch file), its log and what it
# leaves on the disk.
. "$(dirname "$0")/e2e_harness.sh"

ENTRIES="Demo.exe Readme.txt Notes.txt"
RUNNER=$(gui_c run-setup.bat)
EXIT_FILE=$(gui_c setup-exit.txt)
LOG=$(gui_c setup.log)
SHELL_FOLDERS='HKLM\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders'

package() {
    e2e_package "Deployment Test" Demo "$E2E_INSTALL_DIR_WIN" 3 $ENTRIES
}

# run_setup PROGRAM ARG...: runs the Windows path PROGRAM with the arguments
# through a batch file, from another folder than the program's, and sets
# EXIT_CODE to the exit code the batch file saw.
run_setup() {
    program=$1
    shift
    printf '@echo off\r\n"%s" %%*\r\necho %%errorlevel%%> C:\\setup-exit.txt\r\n' "$program" >"$RUNNER"
    rm -f "$EXIT_FILE"
    (cd "$(gui_c windows)" && "$WINE" cmd /c 'C:\run-setup.bat' "$@" >/dev/null 2>&1)
    [ -f "$EXIT_FILE" ] || fail "the batch file did not record an exit code"
    EXIT_CODE=$(tr -d '\r\n ' <"$EXIT_FILE")
}

# run_command_line LINE: runs LINE, as it stands, from a batch file; sets
# EXIT_CODE as run_setup does.
run_command_line() {
    printf '@echo off\r\n%s\r\necho %%errorlevel%%> C:\\setup-exit.txt\r\n' "$1" >"$RUNNER"
    rm -f "$EXIT_FILE"
    (cd "$(gui_c windows)" && "$WINE" cmd /c 'C:\run-setup.bat' >/dev/null 2>&1)
    [ -f "$EXIT_FILE" ] || fail "the batch file did not record an exit code"
    EXIT_CODE=$(tr -d '\r\n ' <"$EXIT_FILE")
}

UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

# Each Wine command costs seconds under emulation: the registry is read once a
# check, and the machine's shell folders once a run.

# entry_read: reads the demo's Installed-apps entry; ENTRY_KEY is "" for none.
entry_read() {
    ENTRY_KEY=$("$WINE" reg query "$UNINSTALL_KEY" /s 2>/dev/null | tr -d '\r')
    ENTRY_VALUES=$(printf '%s\n' "$ENTRY_KEY" | awk '/^HKEY/ { inside = (tolower($0) ~ /\\demo_[0-9a-f]*$/) } inside')
    ENTRY_KEY=$(printf '%s\n' "$ENTRY_VALUES" | head -n 1)
}

# entry_value NAME: a value of the entry last read, as reg query shows it.
entry_value() {
    printf '%s\n' "$ENTRY_VALUES" | sed -n "s/^[[:space:]]*$1[[:space:]]*REG_[A-Z_]*[[:space:]]*//Ip"
}

listed_by_wine() { "$WINE" uninstaller --list 2>/dev/null | tr -d '\r' | grep -q 'Deployment Test'; }

# all_users_folders_read: the machine's shell folders for all users, as Unix
# paths, in ALL_USERS_DESKTOP, _START_MENU, _PROGRAMS and _STARTUP.
all_users_folders_read() {
    folders=$("$WINE" reg query "$SHELL_FOLDERS" 2>/dev/null | tr -d '\r')
    for name in 'Common Desktop' 'Common Start Menu' 'Common Programs' 'Common Startup'; do
        value=$(printf '%s\n' "$folders" | sed -n "s/^[[:space:]]*$name[[:space:]]*REG_[A-Z_]*SZ[[:space:]]*//Ip")
        [ -n "$value" ] || { echo "no '$name' in $SHELL_FOLDERS"; exit 2; }
        set -- "$@" "$value"
    done
    unix=$("$WINE" winepath -u "$@" 2>/dev/null | tr -d '\r')
    ALL_USERS_DESKTOP=$(printf '%s\n' "$unix" | sed -n 1p)
    ALL_USERS_START_MENU=$(printf '%s\n' "$unix" | sed -n 2p)
    ALL_USERS_PROGRAMS=$(printf '%s\n' "$unix" | sed -n 3p)
    ALL_USERS_STARTUP=$(printf '%s\n' "$unix" | sed -n 4p)
    [ -n "$ALL_USERS_STARTUP" ] || { echo "winepath gave no Unix paths for: $*"; exit 2; }
}

all_users_shortcuts() {
    printf '%s\n' "$ALL_USERS_DESKTOP/Demo.lnk" "$ALL_USERS_START_MENU/Demo.lnk" "$ALL_USERS_PROGRAMS/Demo/Demo.lnk" \
        "$ALL_USERS_STARTUP/Demo.lnk" "$ALL_USERS_PROGRAMS/Demo/Uninstall.lnk"
}

# expect_link LINK TARGET: a shell link file naming TARGET.
expect_link() {
    [ -f "$1" ] || fail "shortcut missing: $1"
    info=$(lnkinfo "$1" 2>&1) || fail "not a shell link: $1"
    expect_eq "$(printf '%s\n' "$info" | sed -n 's/^[[:space:]]*Local path[[:space:]]*: //p')" "$2" "target of $1"
}

expect_logged() {
    grep -q "$1" "$LOG" || fail "the log has no line '$1': $(cat "$LOG")"
}

case_quiet_install_for_all_users_and_quiet_uninstall() {
    package
    run_setup 'C:\package\Setup.exe' /quiet /allusers /log 'C:\setup.log'
    expect_eq "$EXIT_CODE" 0 "exit code of the quiet install"
    e2e_expect_installed $ENTRIES
    all_users_shortcuts | while IFS= read -r link; do
        case $link in
        */Uninstall.lnk) expect_link "$link" "${E2E_INSTALL_DIR_WIN}Setup.exe" ;;
        *) expect_link "$link" "${E2E_INSTALL_DIR_WIN}Demo.exe" ;;
        esac
    done || exit 1
    e2e_shortcuts | while IFS= read -r link; do
        if [ -e "$link" ]; then fail "a shortcut for the running user only: $link"; fi
    done || exit 1
    expect_logged 'Setup started: .*/quiet /allusers /log'
    expect_logged "Path box: Demo.exe"
    expect_logged 'File written: C:\\Program Files\\Demo\\Readme.txt'
    expect_logged "Exit code: 0"
    # Each line opens with the local time to the millisecond.
    unstamped=$(grep -v -E '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3} ' "$LOG" || true)
    [ -z "$unstamped" ] || fail "log lines without their time: $unstamped"
    application_pids=$(pgrep -f 'Program Files/Demo/Demo.exe' || true)
    [ -z "$application_pids" ] || fail "the quiet install started the application"

    entry_read
    [ -n "$ENTRY_KEY" ] || fail "no Installed-apps entry: $("$WINE" reg query "$UNINSTALL_KEY" 2>&1)"
    expect_eq "$(entry_value DisplayName)" "Deployment Test" "DisplayName"
    expect_eq "$(entry_value InstallLocation)" "$E2E_INSTALL_DIR_WIN" "InstallLocation"
    quiet_uninstall=$(entry_value QuietUninstallString)
    expect_eq "$quiet_uninstall" "\"${E2E_INSTALL_DIR_WIN}Setup.exe\" /uninstall /quiet" "QuietUninstallString"
    listed_by_wine || fail "Wine's uninstaller does not list the program: $("$WINE" uninstaller --list 2>&1)"

    # As a deployment tool runs it: the command exactly as it stands in the registry.
    run_command_line "$quiet_uninstall"
    expect_eq "$EXIT_CODE" 0 "exit code of the quiet uninstall"
    entry_read
    [ -z "$ENTRY_KEY" ] || fail "the Installed-apps entry is left behind"
    listed_by_wine && fail "Wine's uninstaller still lists the program"
    # The removal script takes the folder once the program has ended.
    gui_wait 60 test ! -e "$E2E_INSTALL_DIR" || fail "the install folder is still there: $(ls "$E2E_INSTALL_DIR")"
    all_users_shortcuts | while IFS= read -r link; do
        if [ -e "$link" ]; then fail "shortcut left behind: $link"; fi
    done || exit 1
    [ -e "$ALL_USERS_PROGRAMS/Demo" ] && fail "the program group is left behind"
}

case_refused_manifest_gives_1619() {
    e2e_package "Deployment Test" Demo 'C:\windows\' 1 Demo.exe
    run_setup 'C:\package\Setup.exe' /quiet
    expect_eq "$EXIT_CODE" 1619 "exit code of a refused manifest"
    [ -e "$(gui_c windows)/Demo.exe" ] && fail "a file was copied into the refused folder"
    run_setup 'C:\package\Setup.exe' /uninstall /quiet
    expect_eq "$EXIT_CODE" 1619 "exit code of an uninstall with a refused manifest"
}

case_bad_command_line_gives_87() {
    package
    run_setup 'C:\package\Setup.exe' /quiet /silent
    expect_eq "$EXIT_CODE" 87 "exit code of an unknown switch"
    run_setup 'C:\package\Setup.exe' /quiet /log
    expect_eq "$EXIT_CODE" 87 "exit code of a missing log file"
    [ -e "$E2E_INSTALL_DIR" ] && fail "a bad command line installed"
    run_setup 'C:\package\Setup.exe' /uninstall /quiet
    expect_eq "$EXIT_CODE" 1605 "exit code of an uninstall of what is not installed"
}

case_second_quiet_run_while_one_installs_gives_1618() {
    files=""
    i=1
    while [ $i -le 30 ]; do files="$files File$i.txt"; i=$((i + 1)); done
    # shellcheck disable=SC2086
    e2e_package "Deployment Test" Demo "$E2E_INSTALL_DIR_WIN" 31 Demo.exe $files
    other=$(gui_c other)
    rm -rf "$other"
    mkdir -p "$other/Demo"
    cp "$SETUP_EXE" "$other/Setup.exe"
    cp "$DEMO_EXE" "$other/Demo/Demo.exe"
    e2e_write_lines "$other/Setup.ini" "Other" Demo 'C:\Program Files\Other\' 1 Demo.exe
    ("$WINE" 'C:\package\Setup.exe' /quiet >/dev/null 2>&1) &
    first=$!
    gui_wait 60 test -e "$E2E_INSTALL_DIR/File3.txt" || fail "the first install did not start copying"
    run_setup 'C:\other\Setup.exe' /quiet /log 'C:\setup.log'
    expect_eq "$EXIT_CODE" 1618 "exit code while another setup installs"
    [ -e "$(gui_c 'Program Files/Other')" ] && fail "the second setup installed while the first ran"
    grep -q 'File written\|File deleted\|Shortcut written' "$LOG" && fail "the second setup changed files: $(cat "$LOG")"
    expect_logged "Another setup is installing"
    wait "$first"
    [ -f "$E2E_INSTALL_DIR/File30.txt" ] || fail "the first install did not finish"
    rm -rf "$other" "$(gui_c 'Program Files/Other')"
}

case_passive_shows_the_window_and_ends_without_a_click() {
    # Enough files for the window to be seen at work (a pause after each).
    files=""
    i=1
    while [ $i -le 15 ]; do files="$files File$i.txt"; i=$((i + 1)); done
    # shellcheck disable=SC2086
    e2e_package "Deployment Test" Demo "$E2E_INSTALL_DIR_WIN" 16 Demo.exe $files
    gui_start_desktop
    (cd "$(gui_c windows)" && exec "$WINE" 'C:\package\Setup.exe' /passive >/dev/null 2>&1) &
    GUI_PROGRAM_PID=$!
    e2e_wait_window
    gui_wait 60 gui_not_running || fail "the passive run did not end by itself"
    gui_wait_exit
    expect_eq "$GUI_EXIT_CODE" 0 "exit code of the passive install"
    # shellcheck disable=SC2086
    e2e_expect_installed Demo.exe $files
    [ -z "$(pgrep -f 'Program Files/Demo/Demo.exe' || true)" ] || fail "the passive install started the application"
}

# Wine's desktop, started anew without a display, can give no program a
# window: the run must say so and fail, not end with a code nobody reads.
case_a_window_that_cannot_open_gives_1603_and_says_why() {
    package
    gui_end_programs
    unset DISPLAY
    run_setup 'C:\package\Setup.exe' /log 'C:\setup.log'
    expect_eq "$EXIT_CODE" 1603 "exit code without a window"
    expect_logged "The window could not be opened: ."
    expect_logged "Exit code: 1603"
    [ ! -e "$E2E_INSTALL_DIR" ] || fail "something was installed without a window"
}

e2e_reset_deployment() {
    rm -f "$LOG" "$RUNNER" "$EXIT_FILE"
    all_users_shortcuts | while IFS= read -r link; do rm -f "$link"; done
    rm -rf "$ALL_USERS_PROGRAMS/Demo"
}

e2e_begin
all_users_folders_read
run_case quiet_install_for_all_users_and_quiet_uninstall
e2e_reset_deployment
run_case refused_manifest_gives_1619
run_case bad_command_line_gives_87
run_case second_quiet_run_while_one_installs_gives_1618
e2e_reset_deployment
run_case passive_shows_the_window_and_ends_without_a_click
e2e_reset_deployment
run_case a_window_that_cannot_open_gives_1603_and_says_why
e2e_finish
