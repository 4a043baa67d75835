#!/bin/sh
# Runs the demo package's Setup.exe inside the prefix that scripts/demo.sh
# made (through with-wine-prefix.sh).
#   demo-run.sh interactive   the real window, on $DISPLAY, for the person at it
#   demo-run.sh headless      an Xvfb of its own; install, OK, uninstall and OK
#                             clicked through, a screenshot of each page
# Needs DEMO_PACKAGE (Unix path of the package), DEMO_SHOTS (where the
# screenshots go) and PROBE (window_probe.exe).
set -u
. "$(dirname "$0")/wine-gui.sh"

GUI_ROOT_COLOUR="#3A6EA5"   # a desktop blue behind the window
INSTALL_DIR_WIN='C:\Program Files\Demo\'
INSTALL_DIR=$(gui_c "Program Files/Demo")
REMOVAL_SCRIPT=$(gui_c uninstall.bat)

trap gui_end_all EXIT
trap 'exit 130' INT TERM

die() {
    echo "demo: $*" >&2
    gui_shot "$DEMO_SHOTS/failure.png" 2>/dev/null && echo "demo: the screen is in $DEMO_SHOTS/failure.png" >&2
    exit 1
}

# What an install left: the files in the install folder, the shortcuts and
# the program group, and the removal script while it exists.
installed_things() {
    [ -d "$INSTALL_DIR" ] && find "$INSTALL_DIR" -mindepth 1 | sort
    gui_shortcut_paths Demo | while IFS= read -r link; do [ -e "$link" ] && echo "$link"; done
    group="$(gui_profile)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Demo"
    [ -d "$group" ] && echo "$group"
    [ -e "$REMOVAL_SCRIPT" ] && echo "$REMOVAL_SCRIPT"
    return 0
}

# shot NAME WHAT: the window as it is now, saved as NAME.png.
shot() {
    gui_shot_window "$DEMO_SHOTS/$1.png"
    printf 'demo: %-28s %s\n' "$1.png" "$2"
}

# The window has painted its banner once lime banner text shows on screen.
banner_painted() {
    # shellcheck disable=SC2046
    gui_shot "$DEMO_SHOTS/.probe.png" &&
        [ "$(gui_colour_count "$DEMO_SHOTS/.probe.png" $(gui_control_rect Banner) 00FF00)" -ge 50 ]
}

# The finished page has painted once the OK picture shows where no other
# button lies (above its caption, between Start and Exit): the middle of its
# top edge, one pixel in.
ok_painted() {
    # shellcheck disable=SC2046
    set -- $(gui_control_rect OkPicture) || return 1
    gui_shot "$DEMO_SHOTS/.probe.png" && gui_blueish "$(gui_pixel "$DEMO_SHOTS/.probe.png" $(( $1 + $3 / 2 )) $(( $2 + 1 )))"
}

interactive() {
    echo "demo: opening Setup.exe on $DISPLAY (a private Wine prefix, deleted afterwards)"
    (cd "$DEMO_PACKAGE" && "$WINE" Setup.exe)
    "$WINESERVER" -w   # the demo application, if OK started it
    if [ -f "$INSTALL_DIR/Setup.exe" ]; then
        echo "demo: installed:"
        installed_things | gui_as_windows_path | sed 's/^/  /'
        echo "demo: now the installed copy, as its Uninstall shortcut starts it"
        (cd "$INSTALL_DIR" && "$WINE" "${INSTALL_DIR_WIN}Setup.exe")
        "$WINESERVER" -w
        echo "demo: left behind:"
        installed_things | gui_as_windows_path | sed 's/^/  /'
    fi
}

headless() {
    gui_start_xvfb || die "Xvfb did not start"
    rm -f "$DEMO_SHOTS"/*.png
    echo "demo: no display; clicking through on Xvfb $DISPLAY"
    before=$(installed_things)

    gui_start "$DEMO_PACKAGE" Setup.exe
    gui_wait_window 60 || die "the Setup window did not appear"
    gui_wait 20 banner_painted || die "the banner was not drawn"
    shot 1-ready "the ready page: Install checked, Start and Exit"

    gui_click_control StartCaption || die "no Start caption"
    gui_wait_text "Copying ..." 30 || die "the copying did not start"
    shot 2-working "the working page: each file's name while it is copied"
    gui_wait_text "Installation Completed !" 60 || die "the install did not finish"
    gui_wait 20 ok_painted || die "the finished page was not drawn"
    shot 3-install-finished "the finished page: options greyed, only OK"
    after_install=$(installed_things)
    echo "demo: installed:"
    printf '%s\n' "$after_install" | gui_as_windows_path | sed 's/^/  /'

    # OK starts the application only through a shell with the user's plain
    # rights; Wine runs every process elevated, its shell too, so here OK
    # starts nothing and the application is started as its shortcut would.
    gui_click_control OkCaption || die "no OK caption"
    gui_wait 30 gui_not_running || die "Setup did not end after OK"
    gui_start "$INSTALL_DIR" "${INSTALL_DIR_WIN}Demo.exe"
    GUI_PROGRAM_PID=""
    GUI_CAPTION="Demo application" gui_wait_window 30 || die "the demo application did not start"
    GUI_CAPTION="Demo application" gui_wait_text "Demo application is running" 10 || die "the demo application says nothing"
    shot 4-application "the installed application, started from its place as its shortcut does"
    gui_probe --caption "Demo application" close >/dev/null
    GUI_CAPTION="Demo application" gui_wait_gone 30 || die "the demo application did not close"

    # The Uninstall shortcut starts the installed copy in the install folder.
    gui_start "$INSTALL_DIR" "${INSTALL_DIR_WIN}Setup.exe"
    gui_wait_window 60 || die "the installed Setup did not open"
    gui_wait 20 banner_painted || die "the banner was not drawn"
    gui_click_control Uninstall || die "no Uninstall option"
    gui_wait 15 uninstall_checked || die "Uninstall did not become checked"
    shot 5-uninstall-ready "the installed copy, Uninstall checked"
    gui_click_control StartCaption || die "no Start caption"
    gui_wait_text "Uninstallation Completed !" 60 || die "the uninstall did not finish"
    gui_wait 20 ok_painted || die "the finished page was not drawn"
    shot 6-uninstall-finished "the finished page after the uninstall"

    gui_click_control OkCaption || die "no OK caption"   # writes and starts the removal script, then ends
    gui_wait 30 gui_not_running || die "Setup did not end after OK"
    GUI_PROGRAM_PID=""
    gui_wait 60 test ! -e "$INSTALL_DIR" || die "the removal script did not remove the install folder"
    gui_wait 30 test ! -e "$REMOVAL_SCRIPT" || die "c:\\uninstall.bat is still there"
    after_uninstall=$(installed_things)

    echo "demo: removed:"
    printf '%s\n%s\n' "$after_install" "$INSTALL_DIR" | sort -u | while IFS= read -r item; do
        printf '%s\n' "$after_uninstall" | grep -qxF "$item" || echo "$item"
    done | gui_as_windows_path | sed 's/^/  /'
    echo "demo: left behind: $(printf '%s\n' "$after_uninstall" | grep -cv '^$') (before the install: $(printf '%s\n' "$before" | grep -cv '^$'))"
    rm -f "$DEMO_SHOTS/.probe.png"
    echo "demo: screenshots in $DEMO_SHOTS"
}

uninstall_checked() {
    gui_dump | awk -F'\t' '$1 == "child" && $3 == "Uninstall" { found = ($6 == 1) } END { exit !found }'
}

case ${1:-} in
interactive) interactive ;;
headless) headless ;;
*) echo "usage: demo-run.sh interactive|headless" >&2; exit 2 ;;
esac
