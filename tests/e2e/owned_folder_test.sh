#!/bin/sh
# The elevated program changes only the folder that is its own, under Wine and
# through the window: a link at or above the install folder stops install and
# uninstall with a message and changes nothing behind it; a link inside it and
# a line 2 that leads out of the package copy nothing from elsewhere; a system
# folder and a network folder are refused at load; a level that everyone may
# change (chmod 777 from the Unix side, which Wine reports as Everyone's write
# and delete rights), the drive root among them, stops install; another program's folder and somebody's
# files are left alone; a second program cannot rename the install folder
# while the files are copied; a folder that cannot be made is named; and an
# uninstall with a file in use keeps the way back, so that a second one
# finishes. Links are made from the Unix side, which Wine reports as reparse
# points.
# (printf, not echo: dash's echo reads the backslashes of paths as escapes.)
. "$(dirname "$0")/e2e_harness.sh"

TITLE="Owned Folder Test"
APPS=$(gui_c Apps)
OUTSIDE=$(gui_c outside)

# What the cases make outside the install folder and the package, undone
# after each case (passed or not).
remove_the_cases_places() {
    chmod -R u+rwx "$APPS" 2>/dev/null
    rm -rf "$APPS" "$OUTSIDE" "$(gui_c Private)" "$(gui_c Data)" "$(gui_c "Program Files/Moved")" \
        "$WINEPREFIX/../open-drive"
    rm -f "$WINEPREFIX/dosdevices/p:"
}
E2E_RESET_MORE=remove_the_cases_places

# "C:\Apps" is a link to another folder that holds a "Demo" folder with files
# of its own: neither install nor uninstall of "C:\Apps\Demo\" touches them,
# and each says why and stays on the ready page.
case_a_link_above_the_install_folder_stops_install_and_uninstall() {
    mkdir -p "$OUTSIDE/Demo"
    printf 'not ours\r\n' >"$OUTSIDE/Demo/Demo.exe"
    e2e_write_lines "$OUTSIDE/Demo/Setup.ini" "$TITLE" Demo 'C:\Apps\Demo\' 1 Demo.exe
    ln -s "$OUTSIDE" "$APPS"
    before=$(cd "$OUTSIDE" && find . -type f -exec md5sum {} + | sort)
    e2e_package "$TITLE" Demo 'C:\Apps\Demo\' 1 Demo.exe
    e2e_open_package
    e2e_click_control Start
    expect_eq "$(e2e_next_message)" \
        "The folder 'C:\\Apps' leads to another place (a junction or symbolic link): nothing was installed." \
        "message on install"
    e2e_snapshot
    e2e_expect_page ready
    e2e_expect_no_shortcuts Demo
    e2e_start_uninstall
    expect_eq "$(e2e_next_message)" \
        "The folder 'C:\\Apps' leads to another place (a junction or symbolic link): nothing was removed." \
        "message on uninstall"
    e2e_snapshot
    e2e_expect_page ready
    expect_eq "$(cd "$OUTSIDE" && find . -type f -exec md5sum {} + | sort)" "$before" "the files behind the link"
    e2e_close_by_exit
}

# Line 2 "..\Private" names no folder beside Setup.exe: the files come from
# beside it, never from C:\Private. "sub" in the install folder is a link:
# the entry through it is listed as not copied and nothing is written there.
case_a_link_inside_and_a_name_out_of_the_package_copy_nothing_from_elsewhere() {
    mkdir -p "$(gui_c Private)" "$OUTSIDE" "$E2E_INSTALL_DIR"
    printf 'private\r\n' >"$(gui_c Private)/Readme.txt"
    printf 'not ours\r\n' >"$OUTSIDE/x.dll"
    ln -s "$OUTSIDE" "$E2E_INSTALL_DIR/sub"
    e2e_package "$TITLE" '..\Private' "$E2E_INSTALL_DIR_WIN" 3 Demo.exe Readme.txt 'sub\x.dll'
    # An earlier install's kept manifest: the folder is this program's.
    cp "$E2E_PACKAGE/Setup.ini" "$E2E_INSTALL_DIR/Setup.ini"
    mv "$E2E_PACKAGE/Demo/"* "$E2E_PACKAGE/"
    mkdir -p "$E2E_PACKAGE/sub"
    printf 'from the package\r\n' >"$E2E_PACKAGE/sub/x.dll"
    e2e_open_package
    e2e_click_control Start
    expect_eq "$(e2e_next_message)" 'These files could not be copied:|sub\x.dll' "the files not copied"
    gui_wait_text "Installation incomplete !" 30 || fail "the install did not finish"
    cmp -s "$E2E_PACKAGE/Readme.txt" "$E2E_INSTALL_DIR/Readme.txt" || fail "Readme.txt is not the package's"
    cmp -s "$E2E_PACKAGE/Demo.exe" "$E2E_INSTALL_DIR/Demo.exe" || fail "Demo.exe is not the package's"
    expect_eq "$(cat "$OUTSIDE/x.dll")" "$(printf 'not ours\r')" "the file behind the link"
    e2e_click_control OKPicture
    e2e_expect_clean_end "a click on the OK picture" 1603
}

# The system folder as line 3, with the system's command prompt as the main
# program: refused as the window opens, and Start writes no shortcut to it.
case_the_system_folder_is_refused_at_load() {
    e2e_package "$TITLE" Demo 'C:\Windows\System32\' 1 cmd.exe
    e2e_start_package
    expect_eq "$(e2e_next_message)" "'C:\\Windows\\System32\\' is not a valid install folder." "error at load"
    e2e_wait_window
    e2e_click_control Start
    expect_eq "$(e2e_next_message)" "Setup.ini could not be loaded !" "message on Start"
    e2e_expect_no_shortcuts Demo
    e2e_close_by_exit
}

# "\\server\share\Demo\" as line 3: another machine's folder, refused as the
# window opens.
case_a_network_folder_is_refused_at_load() {
    e2e_package "$TITLE" Demo '\\server\share\Demo\' 1 Demo.exe
    e2e_start_package
    expect_eq "$(e2e_next_message)" "'\\\\server\\share\\Demo\\' is not a valid install folder." "error at load"
    e2e_wait_window
    e2e_close_by_exit
}

# "C:\Apps" made world-writable from the Unix side: Start says so and writes
# no file and no shortcut. Then "C:\Apps" is closed again and the install
# folder below it opened to everyone: the same, naming that folder.
case_a_world_writable_level_gets_no_file_and_no_shortcut() {
    mkdir -p "$APPS/Demo"
    chmod 777 "$APPS"
    e2e_package "$TITLE" Demo 'C:\Apps\Demo\' 1 Demo.exe
    e2e_open_package
    e2e_click_control Start
    expect_eq "$(e2e_next_message)" "The folder 'C:\\Apps' can be changed by other users: nothing was installed." \
        "message for the level above"
    chmod 755 "$APPS"
    chmod 777 "$APPS/Demo"
    e2e_click_control Start
    expect_eq "$(e2e_next_message)" "The folder 'C:\\Apps\\Demo' can be changed by other users: nothing was installed." \
        "message for the install folder"
    e2e_snapshot
    e2e_expect_page ready
    expect_eq "$(find "$APPS" -type f)" "" "files in C:\\Apps"
    e2e_expect_no_shortcuts Demo
    e2e_close_by_exit
}

# Drive P: leads to a Unix folder of mode 777, as a data drive whose root
# every user may change (Wine drive letters are the links in dosdevices): one
# who may delete there could move the install folder away later and put their
# own in its place. Start names the root and writes nothing on the drive.
case_a_drive_root_others_can_change_gets_no_file() {
    open_drive="$WINEPREFIX/../open-drive"
    mkdir -p "$open_drive"
    chmod 777 "$open_drive"
    ln -sfn "$open_drive" "$WINEPREFIX/dosdevices/p:"
    e2e_package "$TITLE" Demo 'P:\Games\' 1 Demo.exe
    e2e_open_package
    e2e_click_control Start
    expect_eq "$(e2e_next_message)" "The folder 'P:\\' can be changed by other users: nothing was installed." \
        "message for the drive root"
    e2e_snapshot
    e2e_expect_page ready
    expect_eq "$(find "$open_drive" -mindepth 1)" "" "what is on drive P:"
    e2e_expect_no_shortcuts Demo
    e2e_close_by_exit
}

# "C:\Data" holds somebody's a.txt and Program.ini, and no Setup.ini: install
# writes nothing into it, and uninstall deletes nothing from it.
case_a_folder_with_someone_s_files_keeps_them() {
    data=$(gui_c Data)
    mkdir -p "$data"
    printf 'mine\r\n' >"$data/a.txt"
    printf 'mine too\r\n' >"$data/Program.ini"
    before=$(cd "$data" && find . -type f -exec md5sum {} + | sort)
    e2e_package "$TITLE" Demo 'C:\Data\' 2 Demo.exe a.txt
    e2e_open_package
    e2e_click_control Start
    expect_eq "$(e2e_next_message)" "The folder 'C:\\Data\\' already holds files of another program or person: choose another folder. Nothing was installed." "message on install"
    e2e_start_uninstall
    expect_eq "$(e2e_next_message)" "Setup.ini is missing from the install folder: no file was removed." "message on uninstall"
    gui_wait_text "Uninstallation incomplete !" 30 || fail "the uninstall did not finish"
    expect_eq "$(cd "$data" && find . -type f -exec md5sum {} + | sort)" "$before" "the files in C:\\Data"
    e2e_click_control OK
    e2e_expect_clean_end "OK" 1603
}

# rename_install_folder: a second Wine program (the command prompt's move,
# which is MoveFile) renames the install folder.
rename_install_folder() {
    "$WINE" cmd /c move "C:\\Program Files\\Demo" "C:\\Program Files\\Moved" >/dev/null 2>&1
}

# While the files are copied (30 files, 300 ms each), a second Wine program renames the
# install folder, as the owner of the level above may: the rename fails, the
# folder keeps its name and every file lands in it. Once the program has
# ended, the same command renames the folder.
case_a_rename_of_the_install_folder_during_the_copy_fails() {
    set -- Demo.exe
    for n in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29; do
        set -- "$@" "File$n.txt"
    done
    e2e_package "$TITLE" Demo "$E2E_INSTALL_DIR_WIN" $# "$@"
    e2e_open_package
    e2e_click_control Start
    gui_wait 60 test -e "$E2E_INSTALL_DIR/Demo.exe" || fail "the copy did not start"
    rename_install_folder
    moved=$(gui_c "Program Files/Moved")
    # The last file not yet copied, in either place, once the rename has
    # returned: the copy ran all the while the rename was tried.
    if [ -e "$E2E_INSTALL_DIR/File29.txt" ] || [ -e "$moved/File29.txt" ]; then
        fail "the copy had ended before the rename came: no test of a rename during the copy"
    fi
    [ -e "$moved" ] && fail "the install folder was renamed during the copy"
    gui_wait_text "Installation Completed !" 60 || fail "the install did not finish"
    for f in "$@"; do
        cmp -s "$E2E_PACKAGE/Demo/$f" "$E2E_INSTALL_DIR/$f" || fail "$f is not in the install folder"
    done
    e2e_click_control OKPicture
    e2e_expect_clean_end "a click on the OK picture" 0
    rename_install_folder
    [ -e "$moved" ] || fail "the folder could not be renamed once free"
}

# Program "Other" into the folder where "Demo" keeps its Setup.ini: nothing
# is written, and Demo's uninstall is still there.
case_another_program_s_folder_is_left_alone() {
    mkdir -p "$E2E_INSTALL_DIR"
    e2e_write_lines "$E2E_INSTALL_DIR/Setup.ini" "Demo Application" Demo "$E2E_INSTALL_DIR_WIN" 1 Demo.exe
    cp "$SETUP_EXE" "$E2E_INSTALL_DIR/Setup.exe"
    before=$(cd "$E2E_INSTALL_DIR" && find . -type f -exec md5sum {} + | sort)
    e2e_package "$TITLE" Other "$E2E_INSTALL_DIR_WIN" 1 Demo.exe
    e2e_open_package
    e2e_click_control Start
    expect_eq "$(e2e_next_message)" "The folder 'C:\\Program Files\\Demo\\' holds the program 'Demo': uninstall it first or choose another folder. Nothing was installed." "message"
    e2e_snapshot
    e2e_expect_page ready
    expect_eq "$(cd "$E2E_INSTALL_DIR" && find . -type f -exec md5sum {} + | sort)" "$before" "Demo's folder"
    e2e_expect_no_shortcuts Other
    e2e_close_by_exit
}

# A file where the install folder should be: Start names the folder it could
# not make and the window stays ready.
case_a_folder_that_cannot_be_made_is_named() {
    mkdir -p "$(gui_c "Program Files")"
    printf 'a file\r\n' >"$(gui_c "Program Files/Demo")"
    e2e_package "$TITLE" Demo "$E2E_INSTALL_DIR_WIN" 1 Demo.exe
    e2e_open_package
    e2e_click_control Start
    expect_eq "$(e2e_next_message)" "Unable to create directory 'C:\\Program Files\\Demo\\'" "error on Start"
    e2e_snapshot
    e2e_expect_page ready
    e2e_close_by_exit
}

# Installed by clicks; then Readme.txt is held open while uninstall runs from
# the install folder. Setup.exe and Setup.ini stay and OK writes no removal
# script; once the file is free, a second uninstall finishes and the folder goes.
case_a_file_in_use_keeps_the_way_back() {
    e2e_package "$TITLE" Demo "$E2E_INSTALL_DIR_WIN" 2 Demo.exe Readme.txt
    e2e_open_package
    e2e_click_control Start
    gui_wait_text "Installation Completed !" 60 || fail "the install did not finish"
    e2e_click_control OKPicture
    e2e_expect_clean_end "a click on the OK picture" 0

    e2e_hold_file 'C:\Program Files\Demo\Readme.txt'
    e2e_uninstall_from_the_installed_copy
    # The name is followed by Windows' own reason, in the system's language.
    removed_message=$(e2e_next_message)
    case $removed_message in
    "These files could not be removed:|Readme.txt: "?*"|Setup.exe and Setup.ini stay in the install folder: run Uninstall again once these files are free.") ;;
    *) fail "the files not removed: got '$removed_message'" ;;
    esac
    gui_wait_text "Uninstallation incomplete !" 30 || fail "the uninstall did not finish"
    e2e_click_control OK
    e2e_expect_clean_end "OK" 1603
    [ -e "$E2E_REMOVAL_SCRIPT" ] && fail "a removal script was written"
    for f in Setup.exe Setup.ini Readme.txt; do
        [ -f "$E2E_INSTALL_DIR/$f" ] || fail "$f is gone"
    done
    e2e_release_file

    e2e_uninstall_from_the_installed_copy
    gui_wait_text "Uninstallation Completed !" 30 || fail "the second uninstall did not finish"
    e2e_click_control OK
    e2e_expect_clean_end_with_no_message "OK after the second uninstall"
    gui_wait 60 test ! -e "$E2E_INSTALL_DIR" || fail "the install folder is still there"
}

e2e_begin
[ -f "$HOLDER" ] || { echo "$E2E_NAME: missing the file holder"; exit 2; }
run_case a_link_above_the_install_folder_stops_install_and_uninstall
run_case a_link_inside_and_a_name_out_of_the_package_copy_nothing_from_elsewhere
run_case the_system_folder_is_refused_at_load
run_case a_network_folder_is_refused_at_load
run_case a_world_writable_level_gets_no_file_and_no_shortcut
run_case a_drive_root_others_can_change_gets_no_file
run_case a_folder_with_someone_s_files_keeps_them
run_case a_rename_of_the_install_folder_during_the_copy_fails
run_case another_program_s_folder_is_left_alone
run_case a_folder_that_cannot_be_made_is_named
run_case a_file_in_use_keeps_the_way_back
e2e_finish
