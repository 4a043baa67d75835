#!/bin/sh
# Setup.exe starts under Wine, shows its window and ends cleanly, with exit
# code 0, both on a close request (the close box sends WM_CLOSE) and on Exit.
. "$(dirname "$0")/e2e_harness.sh"

manifest() {
    e2e_package "Smoke Test" Demo "$E2E_INSTALL_DIR_WIN" 1 Demo.exe
}

case_closes_on_close_request() {
    manifest
    e2e_open_package
    gui_probe close >/dev/null || fail "could not send the close request"
    e2e_expect_clean_end "the close request" 1602
    gui_wait_gone 10 || fail "the window is still there"
}

case_closes_on_exit_click() {
    manifest
    e2e_open_package
    e2e_close_by_exit
}

e2e_begin
run_case closes_on_close_request
run_case closes_on_exit_click
e2e_finish
