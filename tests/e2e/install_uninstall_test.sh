#!/bin/sh
# A whole install and uninstall through real clicks, as a user does it: Start
# in the package folder, OK to start the installed application, then the
# installed copy started from the install folder to uninstall, and OK, after
# which the removal script takes the rest. And Exit pressed while the files
# are being copied.
. "$(dirname "$0")/e2e_harness.sh"

TITLE="Demo Setup Test"
ENTRIES="Demo.exe Readme.txt Notes.txt"
INSTALLED="Setup.exe Setup.ini $ENTRIES"

# expect_link LINK TARGET: a shell link file naming TARGET and the install
# folder as its working folder.
expect_link() {
    [ -f "$1" ] || fail "shortcut missing: $1"
    info=$(lnkinfo "$1" 2>&1) || fail "not a shell link: $1"
    expect_eq "$(printf '%s\n' "$info" | sed -n 's/^[[:space:]]*Local path[[:space:]]*: //p')" "$2" "target of $1"
    expect_eq "$(printf '%s\n' "$info" | sed -n 's/^[[:space:]]*Working directory[[:space:]]*: //p')" \
        "$E2E_INSTALL_DIR_WIN" "working folder of $1"
}

# application_runs: a process of the installed demo application runs in this
# prefix.
application_runs() { [ -n "$(application_pids)" ]; }

# many_files_package N: a package of Demo.exe and N small files File01.txt
# ..., whose names it leaves in $files.
many_files_package() {
    files=""
    i=1
    while [ $i -le "$1" ]; do files="$files File$(printf %02d $i).txt"; i=$((i + 1)); done
    # shellcheck disable=SC2086
    e2e_package "$TITLE" Demo "$E2E_INSTALL_DIR_WIN" $(($1 + 1)) Demo.exe $files
}

application_pids() { e2e_prefix_pids "${E2E_INSTALL_DIR_WIN}Demo.exe"; }

# expect_ok_starts_nothing_through_an_elevated_shell: OK on the finished page
# of an install ends the program. OK starts the application only through a
# shell that runs with a plain user's rights; Wine runs every process
# elevated (its desktop shell and the stand-in shell too), so nothing starts.
expect_ok_starts_nothing_through_an_elevated_shell() {
    e2e_click_control OK
    e2e_expect_clean_end "OK"
    # A start creates the process before the window closes.
    if application_runs; then fail "OK started the application through an elevated shell"; fi
}

case_install_by_clicks() {
    # shellcheck disable=SC2086
    e2e_package "$TITLE" Demo "$E2E_INSTALL_DIR_WIN" 3 $ENTRIES
    e2e_open_package
    e2e_click_control Start
    gui_wait_text "Installation Completed !" 60 || fail "the install did not finish"
    e2e_snapshot
    e2e_expect_page finished
    expect_eq "$(e2e_field Install check)" 1 "Install still checked"
    expect_eq "$(e2e_field Install enabled)" 0 "Install greyed"
    expect_eq "$(e2e_field Uninstall check)" 0 "Uninstall clear"
    expect_eq "$(e2e_field Uninstall enabled)" 0 "Uninstall greyed"
    expect_eq "$(e2e_path_label)" "Finished!" "path label"
    expect_eq "$(e2e_field PathBox enabled)" 1 "path box enabled"
    expect_eq "$(e2e_field ProgressBar position)" 100 "progress"

    # shellcheck disable=SC2086
    e2e_expect_installed $ENTRIES
    e2e_shortcuts | grep -v 'Uninstall.lnk$' | while IFS= read -r link; do
        expect_link "$link" "${E2E_INSTALL_DIR_WIN}Demo.exe"
    done || exit 1
    expect_link "$E2E_PROGRAMS/Demo/Uninstall.lnk" "${E2E_INSTALL_DIR_WIN}Setup.exe"

    expect_ok_starts_nothing_through_an_elevated_shell
}

case_uninstall_from_the_installed_copy() {
    [ -f "$E2E_INSTALL_DIR/Setup.exe" ] || fail "nothing installed to uninstall"
    e2e_open_the_installed_copy
    e2e_snapshot
    expect_eq "$(e2e_field Banner text)" "$TITLE" "banner from the installed manifest"
    expect_eq "$(e2e_field PathBox text)" "$E2E_INSTALL_DIR_WIN" "path box"
    e2e_start_uninstall
    gui_wait_text "Uninstallation Completed !" 60 || fail "the uninstall did not finish"
    e2e_snapshot
    e2e_expect_page finished
    expect_eq "$(e2e_field Uninstall check)" 1 "Uninstall still checked"
    expect_eq "$(e2e_field Uninstall enabled)" 0 "Uninstall greyed"
    expect_eq "$(e2e_field Install enabled)" 0 "Install greyed"
    expect_eq "$(e2e_path_label)" "Finished!" "path label"
    e2e_expect_no_shortcuts
    for f in Setup.ini $ENTRIES; do
        if [ -e "$E2E_INSTALL_DIR/$f" ]; then fail "$f left in the install folder"; fi
    done
    # The running program file cannot go yet: the removal script takes it.
    [ -f "$E2E_INSTALL_DIR/Setup.exe" ] || fail "the running Setup.exe is already gone"

    expect_ok_removes_the_folder
}

case_exit_during_the_copy_ends_after_it() {
    many_files_package 30
    e2e_open_package
    e2e_click_control Start
    gui_wait_text "Copying ..." 30 || fail "the copying did not start"
    e2e_click_control Exit
    # The window must outlive the loop: by the time it has gone, the last
    # file has been copied (the loop still has seconds to go at the click).
    gui_wait_gone 60 || fail "the window did not close after Exit"
    [ -f "$E2E_INSTALL_DIR/File30.txt" ] ||
        fail "the window closed under the running copy ($(find "$E2E_INSTALL_DIR" -name 'File*.txt' | wc -l) of 30 files copied)"
    gui_wait 60 gui_not_running || fail "the program did not end after Exit"
    gui_wait_exit
    expect_eq "$GUI_EXIT_CODE" 0 "exit code (no crash)"
    for f in Demo.exe $files; do
        cmp -s "$E2E_PACKAGE/Demo/$f" "$E2E_INSTALL_DIR/$f" || fail "$f not copied: the loop was cut short"
    done
}

case_ok_picture_only_closes() {
    e2e_package "$TITLE" Demo "$E2E_INSTALL_DIR_WIN" 1 Demo.exe
    e2e_open_package
    e2e_click_control Start
    gui_wait_text "Installation Completed !" 60 || fail "the install did not finish"
    # The picture around the OK caption, not the caption itself.
    e2e_click_control OKPicture
    e2e_expect_clean_end "a click on the OK picture" 0
    # Had it started the application, that process would exist by now: the
    # shell creates it before the window closes.
    if application_runs; then
        fail "the OK picture started the application"
    fi
}

# copied_count: how many of the listed File*.txt are in the install folder.
copied_count() { find "$E2E_INSTALL_DIR" -name 'File*.txt' 2>/dev/null | wc -l; }

# at_least_copied N: true once N listed files have been copied.
at_least_copied() { [ "$(copied_count)" -ge "$1" ]; }

case_clicks_on_start_and_the_options_during_the_copy_change_nothing() {
    # Enough files (0.3 s each) that the copy still runs while a loaded
    # machine starts the probe for the snapshot below.
    many_files_package 30
    e2e_open_package
    e2e_click_control Start
    gui_wait 30 at_least_copied 1 || fail "the copying did not start"
    # Install first: were the clicks taken, Install would be cleared and
    # Uninstall checked afterwards.
    e2e_click_control Start
    e2e_click_control Install
    e2e_click_control Uninstall
    clicked_at=$(copied_count)
    # Each copied file is one pass over the pending input: two more passes
    # and the clicks have been handled, while the copy still runs.
    gui_wait 30 at_least_copied $((clicked_at + 2)) || fail "the copy stalled after the clicks"
    # Counted after the snapshot: a copy still running then ran while it was taken.
    e2e_snapshot
    [ "$(copied_count)" -lt 30 ] || fail "the copy ended before the clicks could be seen"
    expect_eq "$(e2e_path_label)" "Copying ..." "path label while the copy runs"
    gui_wait_text "Installation Completed !" 60 || fail "the install did not finish"
    e2e_snapshot
    e2e_expect_page finished
    expect_eq "$(e2e_field Install check)" 1 "Install after the clicks"
    expect_eq "$(e2e_field Uninstall check)" 0 "Uninstall after the clicks"
    expect_eq "$(e2e_field ProgressBar position)" 100 "progress"
    # shellcheck disable=SC2086
    e2e_expect_installed Demo.exe $files

    expect_ok_starts_nothing_through_an_elevated_shell
}

# expect_ok_removes_the_folder: OK on the finished page of an uninstall ends
# the program, with no message before; the removal script then takes the
# install folder and itself.
expect_ok_removes_the_folder() {
    e2e_click_control OK
    e2e_expect_clean_end_with_no_message "OK"
    gui_wait 60 test ! -e "$E2E_INSTALL_DIR" ||
        fail "the install folder is still there: $(ls -A "$E2E_INSTALL_DIR"); removal script $(script_state)"
    gui_wait 30 test ! -e "$E2E_REMOVAL_SCRIPT" || fail "c:\\uninstall.bat is still there"
}

# uninstall_by_start_from_the_installed_copy: uninstalls from the installed
# copy and expects it to complete; what follows the page (OK, the OK picture)
# shows that no message came.
uninstall_by_start_from_the_installed_copy() {
    e2e_uninstall_from_the_installed_copy
    gui_wait_text "Uninstallation Completed !" 60 || fail "the uninstall did not complete"
}

# script_state: whether the removal script is still there, for a failure's note.
script_state() { if [ -e "$E2E_REMOVAL_SCRIPT" ]; then echo "still there"; else echo "gone"; fi; }

# installed_read_only: every installed file gets the read-only attribute as
# Wine keeps it (no write permission), as a copy from a CD has it.
installed_read_only() {
    for f in $INSTALLED; do chmod a-w "$E2E_INSTALL_DIR/$f"; done
}

# expect_installed_writable: no installed file has the read-only attribute.
expect_installed_writable() {
    for f in $INSTALLED; do
        case $(stat -c %A "$E2E_INSTALL_DIR/$f") in
        ??w*) ;;
        *) fail "$f is still read-only" ;;
        esac
    done
}

# install_by_start FOLDER PROGRAM: starts the program, clicks Start with
# Install checked and expects a clean completion with no message.
install_by_start() {
    gui_start "$1" "$2"
    e2e_wait_window
    e2e_click_control Start
    gui_wait_text "Installation Completed !" 60 || fail "the install did not complete ($2)"
    # The OK picture closes without starting the application.
    e2e_click_control OKPicture
    e2e_expect_clean_end_with_no_message "the OK picture"
}

case_read_only_package_installs_twice_and_from_its_installed_copy() {
    # shellcheck disable=SC2086
    e2e_package "$TITLE" Demo "$E2E_INSTALL_DIR_WIN" 3 $ENTRIES
    find "$E2E_PACKAGE" -type f -exec chmod a-w {} +
    install_by_start "$E2E_PACKAGE" 'C:\package\Setup.exe'
    # shellcheck disable=SC2086
    e2e_expect_installed $ENTRIES
    expect_installed_writable

    # A second install over read-only targets (left so by an older install).
    installed_read_only
    install_by_start "$E2E_PACKAGE" 'C:\package\Setup.exe'
    expect_installed_writable

    # From the installed copy with Install left checked: every file is its
    # own source, and nothing is missing.
    install_by_start "$E2E_INSTALL_DIR" "${E2E_INSTALL_DIR_WIN}Setup.exe"
    # shellcheck disable=SC2086
    e2e_expect_installed $ENTRIES
}

case_read_only_install_uninstalls_from_its_copy_and_goes() {
    [ -f "$E2E_INSTALL_DIR/Setup.exe" ] || fail "nothing installed to uninstall"
    installed_read_only
    uninstall_by_start_from_the_installed_copy
    for f in Setup.ini $ENTRIES; do
        if [ -e "$E2E_INSTALL_DIR/$f" ]; then fail "$f left in the install folder"; fi
    done
    expect_ok_removes_the_folder
}

# Windows takes "/" for "\": an install folder written with it installs,
# and its uninstall finds the folder's parent and leaves nothing behind.
case_a_folder_written_with_slashes_installs_and_uninstalls_and_goes() {
    # shellcheck disable=SC2086
    e2e_package "$TITLE" Demo "C:/Program Files/Demo/" 3 $ENTRIES
    install_by_start "$E2E_PACKAGE" 'C:\package\Setup.exe'
    # shellcheck disable=SC2086
    e2e_expect_installed $ENTRIES
    uninstall_by_start_from_the_installed_copy
    expect_ok_removes_the_folder
}

# A setup shipped under another name, beside some other "Setup.exe": the
# program that ran is kept as the uninstaller the Uninstall shortcut runs.
case_a_renamed_setup_keeps_itself_as_the_uninstaller() {
    # shellcheck disable=SC2086
    e2e_package "$TITLE" Demo "$E2E_INSTALL_DIR_WIN" 3 $ENTRIES
    mv "$E2E_PACKAGE/Setup.exe" "$E2E_PACKAGE/DemoSetup.exe"
    cp "$DEMO_EXE" "$E2E_PACKAGE/Setup.exe"
    install_by_start "$E2E_PACKAGE" 'C:\package\DemoSetup.exe'
    cmp -s "$E2E_PACKAGE/DemoSetup.exe" "$E2E_INSTALL_DIR/Setup.exe" ||
        fail "the kept Setup.exe is not the program that ran"
    [ -e "$E2E_INSTALL_DIR/DemoSetup.exe" ] && fail "DemoSetup.exe was kept under its own name"
    expect_link "$E2E_PROGRAMS/Demo/Uninstall.lnk" "${E2E_INSTALL_DIR_WIN}Setup.exe"
}

# OK never starts the application with administrator rights. Under Wine
# every process is elevated, so neither this program's own start nor a
# shell's is allowed: where the desktop shell has gone, the shell window's
# owner (a stand-in) is elevated too and lends nothing, and without it there
# is nobody to ask; either way nothing starts, and the window still closes.
install_one_file() {
    e2e_package "$TITLE" Demo "$E2E_INSTALL_DIR_WIN" 1 Demo.exe
    e2e_open_package
    e2e_click_control Start
    gui_wait_text "Installation Completed !" 60 || fail "the install did not finish"
}

case_ok_with_an_elevated_shell_window_owner_starts_nothing() {
    e2e_start_shell_stand_in
    install_one_file
    e2e_end_desktop_shell
    expect_ok_starts_nothing_through_an_elevated_shell
}

case_ok_without_any_shell_starts_nothing_and_closes() {
    install_one_file
    e2e_end_desktop_shell
    e2e_click_control OK
    e2e_expect_clean_end "OK"
    # Had it started the application, that process would exist by now: a
    # start creates it before the window closes.
    if application_runs; then
        fail "OK started the application with this program's own token"
    fi
}

# Any user may make a folder "c:\uninstall.bat": the removal script cannot be
# made, and the program file and its folder are left to the next restart,
# which `wineboot -r` plays here.
# uninstall_left_to_the_restart: installs, makes a folder in the removal
# script's place, uninstalls from the installed copy and presses OK, which
# leaves Setup.exe and its folder to the next restart and says so.
uninstall_left_to_the_restart() {
    e2e_package "$TITLE" Demo "$E2E_INSTALL_DIR_WIN" 1 Demo.exe
    install_by_start "$E2E_PACKAGE" 'C:\package\Setup.exe'
    mkdir "$E2E_REMOVAL_SCRIPT"
    uninstall_by_start_from_the_installed_copy
    e2e_click_control OK
    box=$(gui_wait_msgbox 30)
    case $(printf '%s\n' "$box" | cut -f3) in
    *"will be removed when Windows next starts"*) ;;
    *) fail "no word of the removal at restart: '$(printf '%s\n' "$box" | cut -f3)'" ;;
    esac
    gui_press_msgbox_ok "$box" || fail "the message did not close"
    e2e_expect_clean_end "OK"
    [ -f "$E2E_INSTALL_DIR/Setup.exe" ] || fail "Setup.exe went before the restart"
}

case_a_folder_in_the_scripts_place_leaves_the_install_folder_to_the_restart() {
    uninstall_left_to_the_restart
    "$WINE" wineboot -r >/dev/null 2>&1
    gui_wait 30 test ! -e "$E2E_INSTALL_DIR" ||
        fail "the install folder outlived the restart: $(ls -A "$E2E_INSTALL_DIR")"
    [ -d "$E2E_REMOVAL_SCRIPT" ] || fail "the folder in the script's place was touched"
}

# Before that restart the folder holds only Setup.exe, and a new install goes
# ahead there: the restart then takes none of its files.
no_removal_left() {
    ! "$WINE" reg query 'HKLM\SYSTEM\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations \
        >/dev/null 2>&1
}

case_a_reinstall_before_the_restart_keeps_its_files() {
    uninstall_left_to_the_restart
    install_by_start "$E2E_PACKAGE" 'C:\package\Setup.exe'
    "$WINE" wineboot -r >/dev/null 2>&1
    # The restart has done its removals once none is left to do.
    gui_wait 30 no_removal_left || fail "the restart's removals were not carried out"
    e2e_expect_installed Demo.exe
    [ -f "$E2E_INSTALL_DIR/Setup.exe" ] || fail "the restart took the new Setup.exe"
}

# A reinstall over a file that an earlier install left and that is now a hard
# link to another file (made with ln): the installed file is replaced, the
# other file keeps its bytes. Then an install ended mid-copy (taskkill /f, as
# when the machine loses power) is still undone by the installed copy's
# Uninstall, its partial copy and the folder included.
case_a_hard_link_keeps_its_bytes_and_a_killed_install_is_undone() {
    outside=$(gui_c outside.txt)
    printf 'the other file\r\n' >"$outside"
    # shellcheck disable=SC2086
    e2e_package "$TITLE" Demo "$E2E_INSTALL_DIR_WIN" 3 $ENTRIES
    install_by_start "$E2E_PACKAGE" 'C:\package\Setup.exe'
    rm "$E2E_INSTALL_DIR/Readme.txt"
    ln "$outside" "$E2E_INSTALL_DIR/Readme.txt"
    install_by_start "$E2E_PACKAGE" 'C:\package\Setup.exe'
    expect_eq "$(cat "$outside")" "$(printf 'the other file\r')" "the hard link's other file"
    cmp -s "$E2E_PACKAGE/Demo/Readme.txt" "$E2E_INSTALL_DIR/Readme.txt" || fail "Readme.txt was not replaced"
    uninstall_by_start_from_the_installed_copy
    expect_ok_removes_the_folder
    [ -f "$outside" ] || fail "the hard link's other file went with the uninstall"

    many_files_package 30
    e2e_open_package
    e2e_click_control Start
    gui_wait 60 at_least_copied 3 || fail "the copying did not start"
    "$WINE" taskkill /f /im Setup.exe >/dev/null 2>&1 || fail "could not end the install"
    gui_wait 30 gui_not_running || fail "the install did not end"
    [ -f "$E2E_INSTALL_DIR/File30.txt" ] && fail "the install had finished before it was ended"
    # What an end between a copy's write and its move leaves, if this one
    # did not happen to leave it.
    [ -e "$E2E_INSTALL_DIR/~Setup.tmp" ] || printf 'half a file' >"$E2E_INSTALL_DIR/~Setup.tmp"
    uninstall_by_start_from_the_installed_copy
    expect_ok_removes_the_folder
}

# A command for the OK caption posted by another program while the files are
# copied (as a screen reader's default action comes): OK is not shown then,
# so nothing starts and the install goes on to its finished page.
case_a_command_for_ok_during_the_copy_starts_nothing() {
    # Enough files that the copy still runs once a loaded or emulated machine
    # has started the probe.
    many_files_package 30
    e2e_open_package
    e2e_click_control Start
    gui_wait 30 at_least_copied 1 || fail "the copying did not start"
    # Answered once the window has handled it, in its pass between two files.
    gui_probe notify "$(e2e_control_id OkCaption):0" >/dev/null || fail "the window did not take the command"
    [ "$(copied_count)" -lt 30 ] || fail "the copy ended before the command could be seen"
    gui_wait_text "Installation Completed !" 60 || fail "the install did not finish"
    e2e_snapshot
    e2e_expect_page finished
    # A start made by the command would have its process by now: the shell
    # makes it at once, seconds before the copy ended.
    if application_runs; then fail "the command started the application during the copy"; fi
    e2e_click_control OKPicture
    e2e_expect_clean_end "a click on the OK picture"
}

# The window of an uninstall run from the installed copy closed by the OK
# picture, which only closes: the running Setup.exe stays behind, alone. That
# folder is still this setup's: a new install there completes.
case_an_uninstall_closed_by_the_ok_picture_then_a_reinstall_completes() {
    # shellcheck disable=SC2086
    e2e_package "$TITLE" Demo "$E2E_INSTALL_DIR_WIN" 3 $ENTRIES
    install_by_start "$E2E_PACKAGE" 'C:\package\Setup.exe'
    uninstall_by_start_from_the_installed_copy
    e2e_click_control OKPicture
    e2e_expect_clean_end_with_no_message "a click on the OK picture"
    expect_eq "$(ls -A "$E2E_INSTALL_DIR")" Setup.exe "what the closed uninstall left"
    install_by_start "$E2E_PACKAGE" 'C:\package\Setup.exe'
    # shellcheck disable=SC2086
    e2e_expect_installed $ENTRIES
}

# A double click on Start, at a place of its caption that the OK picture
# covers on the finished page. A held file keeps the uninstall running while
# the second click comes; it must not reach the finished page, where it would
# close the window without the removal script.
case_a_double_click_on_start_during_uninstall_keeps_the_finished_page() {
    e2e_package "$TITLE" Demo "$E2E_INSTALL_DIR_WIN" 2 Demo.exe Readme.txt
    install_by_start "$E2E_PACKAGE" 'C:\package\Setup.exe'
    e2e_hold_file 'C:\Program Files\Demo\Readme.txt'
    e2e_open_the_installed_copy
    e2e_click_control Uninstall
    e2e_wait_option Uninstall 1
    # shellcheck disable=SC2046
    set -- $(e2e_rect OkPicture) $(e2e_rect StartCaption)
    x=$(($1 + 4)) y=$(($6 + $8 / 2))
    [ $x -lt $(($5 + $7)) ] && [ $y -lt $(($2 + $4)) ] || fail "no place of Start's caption lies under the OK picture"
    xdotool mousemove "$((GUI_ORIGIN_X + x))" "$((GUI_ORIGIN_Y + y))" click --repeat 2 --delay 80 1
    # Within the uninstall's wait for the file, which it then deletes.
    e2e_release_file
    gui_wait_text "Uninstallation Completed !" 60 || fail "the uninstall did not complete"
    e2e_snapshot
    e2e_expect_page finished
    expect_ok_removes_the_folder
}

e2e_begin
[ -f "$HOLDER" ] || { echo "$E2E_NAME: missing the file holder"; exit 2; }
run_case install_by_clicks keep
run_case uninstall_from_the_installed_copy
run_case exit_during_the_copy_ends_after_it
run_case ok_picture_only_closes
run_case clicks_on_start_and_the_options_during_the_copy_change_nothing
run_case read_only_package_installs_twice_and_from_its_installed_copy keep
run_case read_only_install_uninstalls_from_its_copy_and_goes
run_case a_folder_written_with_slashes_installs_and_uninstalls_and_goes
run_case a_renamed_setup_keeps_itself_as_the_uninstaller
run_case ok_with_an_elevated_shell_window_owner_starts_nothing
run_case ok_without_any_shell_starts_nothing_and_closes
run_case a_folder_in_the_scripts_place_leaves_the_install_folder_to_the_restart
run_case a_reinstall_before_the_restart_keeps_its_files
run_case a_hard_link_keeps_its_bytes_and_a_killed_install_is_undone
run_case a_command_for_ok_during_the_copy_starts_nothing
run_case an_uninstall_closed_by_the_ok_picture_then_a_reinstall_completes
run_case a_double_click_on_start_during_uninstall_keeps_the_finished_page
e2e_finish
