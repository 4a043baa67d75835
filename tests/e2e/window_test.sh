#!/bin/sh
# The Setup window's pages, options and messages, driven by real clicks and
# read from outside: child windows' texts and states, and screenshot pixels for
# what is only drawn.
. "$(dirname "$0")/e2e_harness.sh"

TITLE="Demo Setup Test"
DESIGN_BANNER="Setup"   # the banner's caption while no manifest is loaded

standard_package() {
    e2e_package "$TITLE" Demo "$E2E_INSTALL_DIR_WIN" 3 Demo.exe Readme.txt Notes.txt
}

case_ready_page_shows_the_manifest() {
    standard_package
    e2e_open_package
    e2e_snapshot
    expect_eq "$(printf '%s\n' "$E2E_DUMP" | awk -F'\t' '$1 == "window" { print $5 "x" $6 }')" 370x250 "client area"
    e2e_expect_page ready
    expect_eq "$(e2e_field StartLab text)" Start "Start caption"
    expect_eq "$(e2e_field CancelLab text)" Exit "Exit caption"
    expect_eq "$(e2e_field FinishLab text)" OK "OK caption"
    expect_eq "$(e2e_field RadioButton1 text)" Install "first option"
    expect_eq "$(e2e_field RadioButton1 check)" 1 "Install checked"
    expect_eq "$(e2e_field RadioButton1 enabled)" 1 "Install enabled"
    expect_eq "$(e2e_field RadioButton2 text)" Uninstall "second option"
    expect_eq "$(e2e_field RadioButton2 check)" 0 "Uninstall clear"
    expect_eq "$(e2e_field RadioButton2 enabled)" 1 "Uninstall enabled"
    expect_eq "$(e2e_field Path text)" "$E2E_INSTALL_DIR_WIN" "path box"
    expect_eq "$(e2e_field Path enabled)" 0 "path box greyed"
    expect_eq "$(e2e_path_label)" "Path:" "path label"
    expect_eq "$(e2e_field Title text)" "$TITLE" "banner"
    expect_eq "$(e2e_field ProgressBar1 position)" 0 "progress"
    printf '%s\n' "$E2E_DUMP" | grep -q '^msgbox' && fail "a message box is open"
    e2e_close_by_exit
}

case_ready_page_looks_right() {
    standard_package
    e2e_open_package
    shot="$HOME/ready.png"
    # Each control paints itself: wait until all that is probed has been drawn.
    gui_wait 15 fully_drawn "$shot"   # on a timeout the checks below say what is missing
    root=$(echo "$GUI_ROOT_COLOUR" | tr -d '#' | tr a-f A-F)
    [ "$(gui_colour_count "$shot" 0 0 370 57 00FF00)" -ge 50 ] || fail "no lime text in the banner"
    # The pill pictures, seen through their round left ends beside the captions.
    gui_blueish "$(gui_pixel "$shot" 86 227)" || fail "Start pill not blue: $(gui_pixel "$shot" 86 227)"
    gui_blueish "$(gui_pixel "$shot" 206 227)" || fail "Exit pill not blue: $(gui_pixel "$shot" 206 227)"
    # The empty progress bar is painted in the key colour: the X root shows.
    expect_eq "$(gui_pixel "$shot" 185 245)" "$root" "empty progress bar (see-through)"
    # The path label's background is key-coloured: its corner, beside the text.
    e2e_snapshot
    corner=$(printf '%s\n' "$E2E_DUMP" | awk -F'\t' '$1 == "child" && $8 == 45 && $9 + $11 == 165 { print $8, $9 }')
    [ -n "$corner" ] || fail "no path label"
    # shellcheck disable=SC2086
    expect_eq "$(gui_pixel "$shot" $corner)" "$root" "path label background (see-through)"
    # The photograph itself is not see-through.
    [ "$(gui_pixel "$shot" 5 150)" != "$root" ] || fail "the background picture is see-through"
    e2e_close_by_exit
}

fully_drawn() {
    gui_shot "$1"
    [ "$(gui_colour_count "$1" 0 0 370 57 00FF00)" -ge 50 ] || return 1
    gui_blueish "$(gui_pixel "$1" 86 227)" && gui_blueish "$(gui_pixel "$1" 206 227)"
}

case_clicking_the_checked_install_clears_it() {
    standard_package
    e2e_open_package
    e2e_click_control Install
    e2e_wait_option RadioButton1 0
    expect_eq "$(e2e_field RadioButton2 check)" 0 "Uninstall after clearing Install"
    e2e_click_control Start
    # Clicks are handled in order: once this one shows, Start has been handled.
    e2e_click_control Install
    e2e_wait_option RadioButton1 1
    e2e_expect_page ready
    expect_eq "$(e2e_path_label)" "Path:" "path label after Start with no option"
    expect_eq "$(e2e_field Path text)" "$E2E_INSTALL_DIR_WIN" "path box after Start with no option"
    expect_eq "$(e2e_field Path enabled)" 0 "path box after Start with no option"
    [ -e "$E2E_INSTALL_DIR" ] && fail "Start with no option created the install folder"
    [ -e "$E2E_USER_DIR/Desktop/Demo.lnk" ] && fail "Start with no option wrote a shortcut"
    e2e_close_by_exit
}

case_uninstall_clears_install() {
    standard_package
    e2e_open_package
    e2e_click_control Uninstall
    e2e_wait_option RadioButton2 1
    expect_eq "$(e2e_field RadioButton1 check)" 0 "Install after checking Uninstall"
    e2e_click_control Install
    e2e_wait_option RadioButton1 1
    expect_eq "$(e2e_field RadioButton2 check)" 0 "Uninstall after checking Install"
    e2e_click_control Install
    e2e_wait_option RadioButton1 0
    expect_eq "$(e2e_field RadioButton2 check)" 0 "Uninstall after clearing Install"
    e2e_close_by_exit
}

case_uninstall_without_install_says_so() {
    standard_package
    e2e_open_package
    e2e_click_control Uninstall
    e2e_wait_option RadioButton2 1
    e2e_click_control Start
    box=$(gui_wait_msgbox 30) || fail "no message box"
    expect_eq "$(echo "$box" | cut -f2)" Setup "message box caption"
    expect_eq "$(echo "$box" | cut -f3)" "Program is not installed !" "message"
    expect_eq "$(echo "$box" | cut -f4)" 0 "message box icon"
    gui_press_msgbox_ok "$box" || fail "the message box did not close on OK"
    e2e_snapshot
    e2e_expect_page ready
    expect_eq "$(e2e_field RadioButton2 check)" 1 "Uninstall still checked"
    expect_eq "$(e2e_path_label)" "Path:" "path label"
    e2e_close_by_exit
}

# error_box_has_icon: the message box shows an icon. A box can be seen shown a
# moment before its icon is set (under emulation the first look sees that).
error_box_has_icon() { [ "$(gui_wait_msgbox 5 | cut -f4)" = 1 ]; }

case_bad_file_count_is_reported_and_the_window_opens() {
    e2e_package "$TITLE" Demo "$E2E_INSTALL_DIR_WIN" abc Demo.exe
    e2e_start_package
    box=$(gui_wait_msgbox 60) || fail "no error box"
    expect_eq "$(echo "$box" | cut -f2)" Setup "error box caption"
    expect_eq "$(echo "$box" | cut -f3)" "'abc' is not a valid integer value." "error message"
    gui_wait 10 error_box_has_icon || fail "the error box shows no icon"
    gui_press_msgbox_ok "$box" || fail "the error box did not close on OK"
    e2e_wait_window
    e2e_snapshot
    expect_eq "$(e2e_field Path text)" "$E2E_INSTALL_DIR_WIN" "path box (read before the bad line)"
    expect_eq "$(e2e_field Title text)" "$DESIGN_BANNER" "banner keeps its design-time caption"
    e2e_expect_page ready
    e2e_close_by_exit
}

case_no_manifest_keeps_the_design_time_texts() {
    e2e_package
    e2e_open_package
    e2e_snapshot
    expect_eq "$(e2e_field Title text)" "$DESIGN_BANNER" "banner"
    expect_eq "$(e2e_field Path text)" "" "path box"
    expect_eq "$(e2e_path_label)" "Path:" "path label"
    printf '%s\n' "$E2E_DUMP" | grep -q '^msgbox' && fail "a message box is open"
    e2e_expect_page ready
    e2e_close_by_exit
}

e2e_begin
run_case ready_page_shows_the_manifest
run_case ready_page_looks_right
run_case clicking_the_checked_install_clears_it
run_case uninstall_clears_install
run_case uninstall_without_install_says_so
run_case bad_file_count_is_reported_and_the_window_opens
run_case no_manifest_keeps_the_design_time_texts
e2e_finish
