#!/bin/sh
# Manifests written to break out of the install folder, under Wine: a main
# program outside the folder and an install folder 20,000 levels deep are
# refused as the window opens (error box, no shortcut, no folder, nothing
# started, the program goes on), as is an install folder without its closing
# backslash, and a line 4 of a million digits gives a
# short error box; a device name in the list is not copied and
# the rest installs, as does a package file with a second name (a hard link); uninstall deletes nothing behind a link in the folder.
# A sealed package with a file cut short stops at Start and writes nothing.
# (printf, not echo: dash's echo reads the backslashes of paths as escapes.)
. "$(dirname "$0")/e2e_harness.sh"

TITLE="Hostile Manifest Test"

# expect_refused_at_load MESSAGE_START MESSAGE_END: the error box shown as the
# window opens, then a window that only says Setup.ini could not be loaded and
# changes nothing, and that still ends cleanly.
expect_refused_at_load() {
    e2e_start_package
    box=$(gui_wait_msgbox 60) || fail "no error box"
    gui_wait 10 e2e_box_has_icon || fail "the error box shows no icon"
    box=$E2E_BOX
    text=$(printf "%s\n" "$box" | cut -f3)
    case $text in "$1"*"$2") ;; *) fail "error message: '$text'" ;; esac
    gui_press_msgbox_ok "$box" || fail "the error box did not close on OK"
    e2e_wait_window
    e2e_snapshot
    expect_eq "$(e2e_field Banner text)" "Setup" "banner keeps its design-time caption"
    e2e_click_control Start
    box=$(gui_wait_msgbox 30) || fail "Start showed no message"
    expect_eq "$(printf "%s\n" "$box" | cut -f3)" "Setup.ini could not be loaded !" "message on Start"
    gui_press_msgbox_ok "$box" || fail "the message box did not close on OK"
    gui_running || fail "the program has ended"
    e2e_snapshot
    e2e_expect_page ready
    e2e_expect_no_shortcuts
    e2e_close_by_exit
}

case_a_main_program_outside_the_folder_is_refused() {
    e2e_package "$TITLE" Demo "$E2E_INSTALL_DIR_WIN" 1 '..\..\Windows\System32\cmd.exe'
    expect_refused_at_load "'..\\..\\Windows\\System32\\cmd.exe' is not a valid program file name." ""
    [ -e "$E2E_INSTALL_DIR" ] && fail "the install folder was made"
    return 0
}

case_an_install_folder_twenty_thousand_levels_deep_is_refused() {
    deep=$(awk 'BEGIN { printf "C:\\"; for (i = 0; i < 20000; i++) printf "a\\" }')
    e2e_package "$TITLE" Demo "$deep" 1 Demo.exe
    expect_refused_at_load "'C:\\a\\a\\a\\" "...' is not a valid install folder."
    [ -e "$(gui_c a)" ] && fail "a folder C:\\a was made"
    return 0
}

# Names are appended to line 3 as written: "C:\Pro" and "gram.exe" would
# make C:\Program.exe, the file an unquoted "C:\Program Files\..." runs.
case_an_install_folder_without_its_backslash_is_refused() {
    e2e_package "$TITLE" Demo 'C:\Pro' 1 gram.exe
    expect_refused_at_load "'C:\\Pro' is not a valid install folder." ""
    for f in Program.exe ProSetup.exe ProSetup.ini Pro; do
        if [ -e "$(gui_c "$f")" ]; then fail "C:\\$f was written"; fi
    done
    return 0
}

case_a_count_of_a_million_digits_gives_a_short_message() {
    digits=$(awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "7" }')
    e2e_package "$TITLE" Demo "$E2E_INSTALL_DIR_WIN" "$digits" Demo.exe
    expect_refused_at_load "'7777" "...' is not a valid integer value."
    [ ${#text} -lt 400 ] || fail "the error box carries ${#text} characters"
    return 0
}

case_a_device_name_is_not_copied_and_the_rest_installs() {
    e2e_package "$TITLE" Demo "$E2E_INSTALL_DIR_WIN" 3 Demo.exe NUL.txt Readme.txt
    e2e_open_package
    e2e_click_control Start
    box=$(gui_wait_msgbox 60) || fail "no list of the files not copied"
    expect_eq "$(printf "%s\n" "$box" | cut -f3)" "These files could not be copied:|NUL.txt" "the files not copied"
    gui_press_msgbox_ok "$box" || fail "the message box did not close on OK"
    gui_wait_text "Installation incomplete !" 30 || fail "the install did not finish"
    e2e_expect_installed Demo.exe Readme.txt
    [ -e "$E2E_INSTALL_DIR/NUL.txt" ] && fail "NUL.txt was copied"
    e2e_click_control OKPicture
    e2e_expect_clean_end "a click on the OK picture" 1603
}

# Secret.txt in the package is a second name (made with ln on the Unix side)
# of a file outside it, one that only administrators might read: it is not
# copied, the list says why, and the rest installs.
case_a_package_file_with_two_names_is_not_copied() {
    secret=$(gui_c secret.txt)
    printf 'administrators only\r\n' >"$secret"
    e2e_package "$TITLE" Demo "$E2E_INSTALL_DIR_WIN" 2 Demo.exe Secret.txt
    rm -f "$E2E_PACKAGE/Demo/Secret.txt"
    ln "$secret" "$E2E_PACKAGE/Demo/Secret.txt"
    e2e_open_package
    e2e_click_control Start
    box=$(gui_wait_msgbox 60) || fail "no list of the files not copied"
    expect_eq "$(printf "%s\n" "$box" | cut -f3)" \
        "These files could not be copied:|Secret.txt: The file has more than one name (a hard link)." \
        "the files not copied"
    gui_press_msgbox_ok "$box" || fail "the message box did not close on OK"
    gui_wait_text "Installation incomplete !" 30 || fail "the install did not finish"
    e2e_expect_installed Demo.exe
    [ -e "$E2E_INSTALL_DIR/Secret.txt" ] && fail "Secret.txt was copied"
    e2e_click_control OKPicture
    e2e_expect_clean_end "a click on the OK picture" 1603
    rm -f "$secret"
}

# "sub" in the install folder is a link to another folder (made from the Unix
# side: Wine reports such a link as a reparse point). Uninstall run from the
# package deletes the plain entries and leaves what lies behind the link, and
# the setup's own manifest with it, for an uninstall once the link has gone.
case_uninstall_deletes_nothing_behind_a_link() {
    outside=$(gui_c outside)
    mkdir -p "$outside" "$E2E_INSTALL_DIR/real"
    printf 'not ours\r\n' >"$outside/x.dll"
    ln -s "$outside" "$E2E_INSTALL_DIR/sub"
    printf 'ours\r\n' >"$E2E_INSTALL_DIR/real/y.dll"
    e2e_package "$TITLE" Demo "$E2E_INSTALL_DIR_WIN" 3 Demo.exe
    e2e_write_lines "$E2E_INSTALL_DIR/Setup.ini" "$TITLE" Demo "$E2E_INSTALL_DIR_WIN" 3 Demo.exe 'sub\x.dll' \
        'real\y.dll'
    cp "$DEMO_EXE" "$E2E_INSTALL_DIR/Demo.exe"
    e2e_open_package
    e2e_click_control Uninstall
    e2e_wait_option Uninstall 1
    e2e_click_control Start
    box=$(gui_wait_msgbox 60) || fail "no list of the files not removed"
    expect_eq "$(printf "%s\n" "$box" | cut -f3)" 'These files could not be removed:|sub\x.dll|Setup.exe and Setup.ini stay in the install folder: run Uninstall again once these files are free.' "the files not removed"
    gui_press_msgbox_ok "$box" || fail "the message box did not close on OK"
    gui_wait_text "Uninstallation incomplete !" 30 || fail "the uninstall did not finish"
    [ -f "$outside/x.dll" ] || fail "the file behind the link was deleted"
    for f in Demo.exe real/y.dll; do
        if [ -e "$E2E_INSTALL_DIR/$f" ]; then fail "$f was not deleted"; fi
    done
    [ -f "$E2E_INSTALL_DIR/Setup.ini" ] || fail "Setup.ini, the way back, was deleted"
    e2e_click_control OKPicture
    e2e_expect_clean_end "a click on the OK picture"
    rm -rf "$outside"
}

# A sealed package whose second file was cut short (a download that broke
# off): Start names it, and nothing is written, neither folder nor shortcut.
case_a_file_cut_short_stops_start_and_writes_nothing() {
    e2e_package "$TITLE" Demo "$E2E_INSTALL_DIR_WIN" 2 Demo.exe Readme.txt
    printf '\r\n[Files]\r\n' >>"$E2E_PACKAGE/Setup.ini"
    for f in Demo.exe Readme.txt; do
        printf '%s %s %s\r\n' "$(sha256sum <"$E2E_PACKAGE/Demo/$f" | cut -d' ' -f1)" \
            "$(wc -c <"$E2E_PACKAGE/Demo/$f" | tr -d ' ')" "$f" >>"$E2E_PACKAGE/Setup.ini"
    done
    head -c 5 "$E2E_PACKAGE/Demo/Readme.txt" >"$E2E_PACKAGE/cut" && mv "$E2E_PACKAGE/cut" "$E2E_PACKAGE/Demo/Readme.txt"
    e2e_open_package
    e2e_click_control Start
    box=$(gui_wait_msgbox 30) || fail "Start showed no message"
    text=$(printf "%s\n" "$box" | cut -f3)
    case $text in *'The package is damaged or incomplete: "Readme.txt" has 5 bytes'*) ;;
        *) fail "message on Start: '$text'" ;; esac
    gui_press_msgbox_ok "$box" || fail "the message box did not close on OK"
    [ -e "$E2E_INSTALL_DIR" ] && fail "the install folder was made"
    e2e_shortcuts | while IFS= read -r link; do
        if [ -e "$link" ]; then fail "a shortcut was written: $link"; fi
    done || exit 1
    [ -e "$E2E_PROGRAMS/Demo" ] && fail "the program group was made"
    e2e_close_by_exit
}

e2e_begin
run_case a_file_cut_short_stops_start_and_writes_nothing
run_case a_main_program_outside_the_folder_is_refused
run_case an_install_folder_twenty_thousand_levels_deep_is_refused
run_case an_install_folder_without_its_backslash_is_refused
run_case a_count_of_a_million_digits_gives_a_short_message
run_case a_device_name_is_not_copied_and_the_rest_installs
run_case a_package_file_with_two_names_is_not_copied
run_case uninstall_deletes_nothing_behind_a_link
e2e_finish
