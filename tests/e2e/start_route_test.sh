#!/bin/sh
# The routes by which OK starts the installed program, tried without the setup
# program: a small starter (start_route.cpp, the setup program's own route
# functions) starts the demo application by each route, and the application
# must show its window, shown on the screen, with its text.
. "$(dirname "$0")/e2e_harness.sh"

APP_DIR_WIN='C:\app\'
APP_WIN='C:\app\Demo.exe'

# started_window_shows ROUTE: starts the demo application by ROUTE and expects
# its shown window; closes it again. Under the emulated VM's 32-bit Wine a
# program the desktop shell started has been seen held before its first
# window for minutes: there, and only for that route, that is a known
# failure, its process's threads kept as evidence.
started_window_shows() {
    mkdir -p "$(gui_c app)"
    cp "$DEMO_EXE" "$(gui_c app/Demo.exe)"
    gui_start_desktop
    "$WINE" "$START_ROUTE" "$1" "$APP_WIN" "$APP_DIR_WIN" >/dev/null 2>&1 || fail "the $1 route reported no start"
    if GUI_CAPTION="Demo application" gui_wait_text "Demo application is running" 60; then
        gui_probe --caption "Demo application" close >/dev/null
        GUI_CAPTION="Demo application" gui_wait_gone 30 || fail "the demo application did not close"
        return 0
    fi
    pids=$(e2e_prefix_pids "$APP_WIN")
    # shellcheck disable=SC2086
    [ -z "$pids" ] || e2e_note_processes $pids
    if [ "$1" = desktop-shell ] && [ -n "$pids" ] && e2e_emulated; then
        e2e_known_failure "the program the desktop shell started runs (process $pids) but has shown no window"
    fi
    fail "the program the $1 route started has shown no window (process ${pids:-gone})"
}

case_the_desktop_shells_start_shows_the_window() { started_window_shows desktop-shell; }

case_the_shell_window_owners_start_shows_the_window() {
    e2e_start_shell_stand_in
    started_window_shows shell-window-owner
}

case_this_programs_own_start_shows_the_window() { started_window_shows this-program; }

# The comparison: the same file started directly.
case_a_direct_start_shows_the_window() { started_window_shows direct; }

e2e_begin
[ -f "$START_ROUTE" ] || { echo "$E2E_NAME: missing the route starter"; exit 2; }
[ -f "$SHELL_STAND_IN" ] || { echo "$E2E_NAME: missing the stand-in shell"; exit 2; }
run_case the_desktop_shells_start_shows_the_window
run_case the_shell_window_owners_start_shows_the_window
run_case this_programs_own_start_shows_the_window
run_case a_direct_start_shows_the_window
e2e_finish
