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
    expect_eq "$(e2e_field StartCaption text)" Start "Start caption"
    expect_eq "$(e2e_field ExitCaption text)" Exit "Exit caption"
    expect_eq "$(e2e_field OkCaption text)" OK "OK caption"
    expect_eq "$(e2e_field Install text)" Install "first option"
    expect_eq "$(e2e_field Install check)" 1 "Install checked"
    expect_eq "$(e2e_field Install enabled)" 1 "Install enabled"
    expect_eq "$(e2e_field Uninstall text)" Uninstall "second option"
    expect_eq "$(e2e_field Uninstall check)" 0 "Uninstall clear"
    expect_eq "$(e2e_field Uninstall enabled)" 1 "Uninstall enabled"
    expect_eq "$(e2e_field PathBox text)" "$E2E_INSTALL_DIR_WIN" "path box"
    expect_eq "$(e2e_field PathBox enabled)" 0 "path box greyed"
    expect_eq "$(e2e_path_label)" "Path:" "path label"
    expect_eq "$(e2e_field PathCaption x)" "$(e2e_field PathBox x)" "path label's left edge"
    expect_eq "$(( $(e2e_field PathCaption y) + $(e2e_field PathCaption height) + 3 ))" "$(e2e_field PathBox y)" \
        "path label 3 pixels above the box"
    expect_eq "$(e2e_field Banner text)" "$TITLE" "banner"
    expect_eq "$(e2e_field ProgressBar position)" 0 "progress"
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
    e2e_banner_is_lime "$shot" || fail "no lime text in the banner"
    # The pill pictures, seen through their round left ends beside the captions.
    start_pill=$(e2e_point StartPicture 6 -1)
    exit_pill=$(e2e_point ExitPicture 6 -1)
    # shellcheck disable=SC2086
    gui_blueish "$(gui_pixel "$shot" $start_pill)" || fail "Start pill not blue: $(gui_pixel "$shot" $start_pill)"
    # shellcheck disable=SC2086
    gui_blueish "$(gui_pixel "$shot" $exit_pill)" || fail "Exit pill not blue: $(gui_pixel "$shot" $exit_pill)"
    # The empty progress bar is painted in the key colour: the X root shows.
    # shellcheck disable=SC2046
    expect_eq "$(gui_pixel "$shot" $(e2e_point ProgressBar -1 -1))" "$root" "empty progress bar (see-through)"
    # The path label's background is key-coloured: its corner, beside the text.
    e2e_snapshot
    corner="$(e2e_field PathCaption x) $(e2e_field PathCaption y)"
    [ "$corner" != " " ] || fail "no path label"
    # shellcheck disable=SC2086
    expect_eq "$(gui_pixel "$shot" $corner)" "$root" "path label background (see-through)"
    # The photograph itself is not see-through.
    # shellcheck disable=SC2046
    [ "$(gui_pixel "$shot" $(e2e_point Background 5 150))" != "$root" ] || fail "the background picture is see-through"
    e2e_close_by_exit
}

fully_drawn() {
    gui_shot "$1"
    e2e_banner_is_lime "$1" || return 1
    # shellcheck disable=SC2046
    gui_blueish "$(gui_pixel "$1" $(e2e_point StartPicture 6 -1))" &&
        gui_blueish "$(gui_pixel "$1" $(e2e_point ExitPicture 6 -1))"
}

case_clicking_the_checked_install_clears_it() {
    standard_package
    e2e_open_package
    e2e_click_control Install
    e2e_wait_option Install 0
    expect_eq "$(e2e_field Uninstall check)" 0 "Uninstall after clearing Install"
    e2e_click_control Start
    # Clicks are handled in order: once this one shows, Start has been handled.
    e2e_click_control Install
    e2e_wait_option Install 1
    e2e_expect_page ready
    expect_eq "$(e2e_path_label)" "Path:" "path label after Start with no option"
    expect_eq "$(e2e_field PathBox text)" "$E2E_INSTALL_DIR_WIN" "path box after Start with no option"
    expect_eq "$(e2e_field PathBox enabled)" 0 "path box after Start with no option"
    [ -e "$E2E_INSTALL_DIR" ] && fail "Start with no option created the install folder"
    [ -e "$E2E_USER_DIR/Desktop/Demo.lnk" ] && fail "Start with no option wrote a shortcut"
    e2e_close_by_exit
}

case_uninstall_clears_install() {
    standard_package
    e2e_open_package
    e2e_click_control Uninstall
    e2e_wait_option Uninstall 1
    expect_eq "$(e2e_field Install check)" 0 "Install after checking Uninstall"
    e2e_click_control Install
    e2e_wait_option Install 1
    expect_eq "$(e2e_field Uninstall check)" 0 "Uninstall after checking Install"
    e2e_click_control Install
    e2e_wait_option Install 0
    expect_eq "$(e2e_field Uninstall check)" 0 "Uninstall after clearing Install"
    e2e_close_by_exit
}

case_uninstall_without_install_says_so() {
    standard_package
    e2e_open_package
    e2e_click_control Uninstall
    e2e_wait_option Uninstall 1
    e2e_click_control Start
    box=$(gui_wait_msgbox 30) || fail "no message box"
    expect_eq "$(echo "$box" | cut -f2)" Setup "message box caption"
    expect_eq "$(echo "$box" | cut -f3)" "Program is not installed !" "message"
    expect_eq "$(echo "$box" | cut -f4)" 0 "message box icon"
    gui_press_msgbox_ok "$box" || fail "the message box did not close on OK"
    e2e_snapshot
    e2e_expect_page ready
    expect_eq "$(e2e_field Uninstall check)" 1 "Uninstall still checked"
    expect_eq "$(e2e_path_label)" "Path:" "path label"
    e2e_close_by_exit
}

case_bad_file_count_is_reported_and_the_window_opens() {
    e2e_package "$TITLE" Demo "$E2E_INSTALL_DIR_WIN" abc Demo.exe
    e2e_start_package
    box=$(gui_wait_msgbox 60) || fail "no error box"
    expect_eq "$(echo "$box" | cut -f2)" Setup "error box caption"
    expect_eq "$(echo "$box" | cut -f3)" "'abc' is not a valid integer value." "error message"
    gui_wait 10 e2e_box_has_icon || fail "the error box shows no icon"
    gui_press_msgbox_ok "$box" || fail "the error box did not close on OK"
    e2e_wait_window
    e2e_snapshot
    expect_eq "$(e2e_field PathBox text)" "$E2E_INSTALL_DIR_WIN" "path box (read before the bad line)"
    expect_eq "$(e2e_field Banner text)" "$DESIGN_BANNER" "banner keeps its design-time caption"
    e2e_expect_page ready
    e2e_close_by_exit
}

case_no_manifest_keeps_the_design_time_texts() {
    e2e_package
    e2e_open_package
    e2e_snapshot
    expect_eq "$(e2e_field Banner text)" "$DESIGN_BANNER" "banner"
    expect_eq "$(e2e_field PathBox text)" "" "path box"
    expect_eq "$(e2e_path_label)" "Path:" "path label"
    printf '%s\n' "$E2E_DUMP" | grep -q '^msgbox' && fail "a message box is open"
    e2e_expect_page ready
    e2e_close_by_exit
}

# expect_focus NAME: polled until that control has the keyboard focus (a key
# press is handled a moment after xdotool has sent it).
focus_is() {
    e2e_snapshot
    [ "$(e2e_focus)" = "$1" ]
}
expect_focus() {
    gui_wait 15 focus_is "$1" || fail "the focus is on $(e2e_focus), expected on $1 ($2)"
}

case_tab_moves_between_the_two_options_only() {
    standard_package
    e2e_open_package
    expect_focus Install "at start"
    gui_key Tab
    expect_focus Uninstall "after Tab"
    gui_key Tab
    expect_focus Install "after a second Tab"
    gui_key shift+Tab
    expect_focus Uninstall "after Shift+Tab"
    gui_key shift+Tab
    expect_focus Install "after a second Shift+Tab"
    e2e_close_by_exit
}

case_space_toggles_the_focused_option() {
    standard_package
    e2e_open_package
    expect_focus Install "at start"
    gui_key space
    e2e_wait_option Install 0
    expect_eq "$(e2e_field Uninstall check)" 0 "Uninstall after Space on Install"
    gui_key Tab
    expect_focus Uninstall "after Tab"
    gui_key space
    e2e_wait_option Uninstall 1
    expect_eq "$(e2e_field Install check)" 0 "Install after Space on Uninstall"
    gui_key space
    e2e_wait_option Uninstall 0
    e2e_close_by_exit
}

# Notices other than a click, sent as the buttons' own WM_COMMAND: an edit
# box's EN_SETFOCUS, EN_CHANGE and EN_UPDATE. None may start, close or finish
# anything; the click itself (BN_CLICKED, 0) then closes, so the notices did
# reach the window.
case_only_clicks_act_on_the_buttons() {
    standard_package
    e2e_open_package
    for control in StartCaption StartPicture ExitCaption ExitPicture; do
        for code in 256 768 1024; do
            gui_probe notify "$(e2e_control_id $control):$code" >/dev/null || fail "the window did not take the notice"
            e2e_snapshot
            e2e_expect_page ready
            expect_eq "$(e2e_field ProgressBar position)" 0 "progress after notice $code from $control"
        done
    done
    gui_probe notify "$(e2e_control_id ExitCaption):0" >/dev/null
    e2e_expect_clean_end "a click notice from Exit" 1602
}

e2e_begin
run_case ready_page_shows_the_manifest
run_case ready_page_looks_right
run_case clicking_the_checked_install_clears_it
run_case uninstall_clears_install
run_case uninstall_without_install_says_so
run_case bad_file_count_is_reported_and_the_window_opens
run_case no_manifest_keeps_the_design_time_texts
run_case tab_moves_between_the_two_options_only
run_case space_toggles_the_focused_option
run_case only_clicks_act_on_the_buttons
e2e_finish
