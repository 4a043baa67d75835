# Shell helpers for driving a Windows program's window under Wine and Xvfb the
# way a user does: real mouse clicks through xdotool, the window read from
# outside by window_probe.exe, screenshots through ImageMagick. Sourced (POSIX
# sh), inside scripts/with-wine-prefix.sh, which provides WINE, WINESERVER and
# WINEPREFIX. The caller sets PROBE to the Windows path of window_probe.exe.
#
# Every wait is a poll with a bounded timeout; nothing relies on a fixed sleep.
# GUI_TIME_SCALE (a whole number, default 1) stretches every timeout, for a
# Wine that runs far slower than here (under emulation).
# gui_end_all ends what these helpers started; callers put it in their trap.

GUI_XVFB_PID=""
GUI_CAPTION="Installer - Uninstaller"
GUI_ROOT_COLOUR="#12AB34"   # behind every window: shows through see-through pixels
GUI_ORIGIN_X=0              # client origin of the last window waited for, screen pixels
GUI_ORIGIN_Y=0
GUI_FRAME=""                # its outer rectangle: x y width height, screen pixels
GUI_PROGRAM_PID=""          # the Unix process of the last program started
GUI_PROGRAM_ERRORS=/dev/null  # where the started programs' Wine messages go (a caller's file)
GUI_DESKTOP_COLD=1          # no program of the prefix has run since its server started

gui_log() { printf '%s\n' "$*" >&2; }

# gui_now_ms: milliseconds on a monotonic enough clock for timeouts.
gui_now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# gui_ms SECONDS: a timeout in milliseconds, stretched by GUI_TIME_SCALE.
gui_ms() { echo $(( $1 * 1000 * ${GUI_TIME_SCALE:-1} )); }

# gui_wait SECONDS COMMAND [ARGS...]: runs COMMAND until it succeeds; fails
# once SECONDS have passed.
gui_wait() {
    gui_deadline=$(( $(gui_now_ms) + $(gui_ms "$1") ))
    shift
    while ! "$@"; do
        [ "$(gui_now_ms)" -ge "$gui_deadline" ] && return 1
        sleep 0.1
    done
    return 0
}

# gui_start_xvfb: starts Xvfb on a display number it picks itself, waits until
# the server answers, exports DISPLAY and paints the root a known colour.
gui_start_xvfb() {
    gui_display_file=$(mktemp "${TMPDIR:-/tmp}/xvfb-display.XXXXXX")
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$gui_display_file" >/dev/null 2>&1 &
    GUI_XVFB_PID=$!
    if ! gui_wait 30 test -s "$gui_display_file"; then
        gui_log "Xvfb did not start"
        rm -f "$gui_display_file"
        return 1
    fi
    DISPLAY=":$(tr -dc '0-9' <"$gui_display_file")"
    export DISPLAY
    rm -f "$gui_display_file"
    gui_wait 30 xdpyinfo >/dev/null 2>&1 || { gui_log "Xvfb on $DISPLAY does not answer"; return 1; }
    xsetroot -solid "$GUI_ROOT_COLOUR"
}

# gui_end_programs: ends every program of the prefix (and its wineserver).
gui_end_programs() {
    "$WINESERVER" -k >/dev/null 2>&1 || true
    "$WINESERVER" -w >/dev/null 2>&1 || true
    GUI_DESKTOP_COLD=1
    if [ -n "$GUI_PROGRAM_PID" ]; then
        wait "$GUI_PROGRAM_PID" 2>/dev/null || true
        GUI_PROGRAM_PID=""
    fi
}

gui_end_all() {
    gui_end_programs
    if [ -n "$GUI_XVFB_PID" ]; then
        kill "$GUI_XVFB_PID" 2>/dev/null || true
        wait "$GUI_XVFB_PID" 2>/dev/null || true
        GUI_XVFB_PID=""
    fi
}

# gui_probe [--caption TEXT] [--timeout MS] COMMAND [ARG]: window_probe.exe in
# this prefix; prints its lines without CR and returns its exit code.
gui_probe() {
    gui_probe_out=$("$WINE" "$PROBE" "$@")
    gui_probe_status=$?
    printf '%s\n' "$gui_probe_out" | tr -d '\r'
    return $gui_probe_status
}

# gui_windows_path UNIX_PATH: the path as the Windows program sees it.
gui_windows_path() { "$WINE" winepath -w "$1" 2>/dev/null | tr -d '\r'; }

# gui_c PATH: the Unix path of C:\PATH (PATH with forward slashes).
gui_c() { printf '%s/drive_c/%s' "$WINEPREFIX" "$1"; }

# gui_desktop_answers: the probe could make a window on Wine's desktop.
gui_desktop_answers() { WINEDEBUG=-all,err+all "$WINE" "$PROBE" desktop >/dev/null 2>>"$GUI_PROGRAM_ERRORS"; }

# gui_start_desktop: Wine starts its desktop process for the first program of
# the prefix that needs a window, and gives up waiting for it after a few
# seconds: on a machine slow enough that program can make no window at all.
# So after the prefix's programs have ended, the probe asks first, as often
# as it takes, and the program under test finds the desktop running. One
# that never answers is written to GUI_PROGRAM_ERRORS; the program is still
# started, and its case fails on what it does not show.
gui_start_desktop() {
    [ "$GUI_DESKTOP_COLD" = 1 ] || return 0
    GUI_DESKTOP_COLD=0
    gui_wait 60 gui_desktop_answers ||
        printf "Wine's desktop did not answer the probe within %d s\n" "$(( 60 * ${GUI_TIME_SCALE:-1} ))" \
            >>"$GUI_PROGRAM_ERRORS"
}

# gui_start FOLDER PROGRAM: starts PROGRAM (a Windows or Unix path) in the
# background with FOLDER (Unix path) as its current folder, once Wine's
# desktop runs. What Wine itself says (a program it could not start) is added
# to GUI_PROGRAM_ERRORS.
gui_start() {
    gui_start_desktop
    (cd "$1" && WINEDEBUG=-all,err+all exec "$WINE" "$2" >/dev/null 2>>"$GUI_PROGRAM_ERRORS") &
    GUI_PROGRAM_PID=$!
}

# gui_wait_exit: waits for the last started program and sets GUI_EXIT_CODE.
# Not from a command substitution: only this shell may wait for its child.
gui_wait_exit() {
    wait "$GUI_PROGRAM_PID"
    GUI_EXIT_CODE=$?
    GUI_PROGRAM_PID=""
}

# gui_running: true while the last started program runs.
gui_running() { [ -n "$GUI_PROGRAM_PID" ] && kill -0 "$GUI_PROGRAM_PID" 2>/dev/null; }
gui_not_running() { ! gui_running; }

# gui_wait_window [SECONDS]: waits until the window with GUI_CAPTION is shown
# and remembers its client origin for gui_click. Gives up early when the last
# started program has ended without showing it.
gui_wait_window() {
    gui_deadline_window=$(( $(gui_now_ms) + $(gui_ms "${1:-30}") ))
    while ! gui_line=$(gui_probe --caption "$GUI_CAPTION" --timeout "$(gui_ms 2)" wait-window); do
        [ -n "$GUI_PROGRAM_PID" ] && ! gui_running && return 1
        [ "$(gui_now_ms)" -ge "$gui_deadline_window" ] && return 1
    done
    GUI_ORIGIN_X=$(printf '%s\n' "$gui_line" | awk -F'\t' '$1 == "window" { print $3 }')
    GUI_ORIGIN_Y=$(printf '%s\n' "$gui_line" | awk -F'\t' '$1 == "window" { print $4 }')
    GUI_FRAME=$(printf '%s\n' "$gui_line" | awk -F'\t' '$1 == "window" { print $8, $9, $10, $11 }')
}

# gui_wait_text TEXT [SECONDS]: waits until a shown child of the window has TEXT.
gui_wait_text() {
    gui_probe --caption "$GUI_CAPTION" --timeout "$(gui_ms "${2:-30}")" wait-text "$1" >/dev/null
}

# gui_wait_gone [SECONDS]: waits until no window has GUI_CAPTION.
gui_wait_gone() {
    gui_probe --caption "$GUI_CAPTION" --timeout "$(gui_ms "${1:-30}")" wait-gone >/dev/null
}

# gui_wait_msgbox [SECONDS]: waits for a message box and prints its line:
# msgbox <caption> <text> <has icon> <OK x> <OK y> <pid>.
gui_wait_msgbox() {
    gui_probe --timeout "$(gui_ms "${1:-30}")" wait-msgbox | awk -F'\t' '$1 == "msgbox"' | head -n 1
}

# gui_dump: the window, its children and the message boxes (window_probe dump).
gui_dump() { gui_probe --caption "$GUI_CAPTION" dump; }

# gui_control_id NAME: the id the Setup window gives each part (a child window's or a drawn part's)
# (src/win32/app/control_ids.h); outside tools find the controls by these.
gui_control_id() {
    case $1 in
    Background) echo 100 ;;
    Banner) echo 101 ;;
    StartPicture) echo 102 ;;
    ExitPicture) echo 103 ;;
    ExitCaption) echo 104 ;;
    StartCaption) echo 105 ;;
    OkPicture) echo 106 ;;
    OkCaption) echo 107 ;;
    PathCaption) echo 108 ;;
    PathBox) echo 109 ;;
    ProgressBar) echo 110 ;;
    Install) echo 111 ;;
    Uninstall) echo 112 ;;
    *) return 1 ;;
    esac
}

# gui_control_rect NAME: "x y width height" of the control in client
# coordinates, read from the running window.
gui_control_rect() {
    gui_id=$(gui_control_id "$1") || return 1
    gui_dump | awk -F'\t' -v id="$gui_id" '$1 == "child" && $12 == id { print $8, $9, $10, $11; found = 1; exit }
        END { exit !found }'
}

# gui_click_control NAME: a real click in the middle of the control, at its
# place in the running window.
gui_click_control() {
    # shellcheck disable=SC2046
    set -- $(gui_control_rect "$1") || return 1
    [ $# -eq 4 ] || return 1
    gui_click $(( $1 + $3 / 2 )) $(( $2 + $4 / 2 ))
}

# gui_click X Y: a real left click at client coordinates of the last window.
gui_click() {
    xdotool mousemove "$(( GUI_ORIGIN_X + $1 ))" "$(( GUI_ORIGIN_Y + $2 ))" click 1
}

# gui_key KEY: a real key press and release (xdotool's key names: Tab,
# shift+Tab, space), to the window that has the keyboard focus.
gui_key() { xdotool key "$1"; }

# gui_click_screen X Y: a real left click at screen coordinates.
gui_click_screen() { xdotool mousemove "$1" "$2" click 1; }

# gui_press_msgbox_ok MSGBOX_LINE: clicks OK of the message box described by
# a gui_wait_msgbox line, then waits until the box has gone. A box reported
# shown may not be mapped on the X screen yet, so a click that changed nothing
# is repeated, but only while the box is still there (the place of its OK
# button lies over the main window once it has gone).
gui_press_msgbox_ok() {
    for gui_try in 1 2 3 4 5; do
        gui_click_screen "$(printf '%s\n' "$1" | cut -f5)" "$(printf '%s\n' "$1" | cut -f6)"
        gui_wait 3 gui_no_msgbox && return 0
    done
    return 1
}
gui_no_msgbox() { ! gui_probe dump | grep -q '^msgbox'; }

# gui_shot FILE: a screenshot of the whole screen.
gui_shot() { import -display "$DISPLAY" -window root "$1"; }

# gui_shot_window FILE: a screenshot of the last window waited for, with a
# margin of the desktop around it.
gui_shot_window() {
    # shellcheck disable=SC2086
    set -- "$1" $GUI_FRAME
    import -display "$DISPLAY" -window root -crop "$(( $4 + 24 ))x$(( $5 + 24 ))+$(( $2 - 12 ))+$(( $3 - 12 ))" +repage "$1"
}

# gui_pixel FILE X Y: the colour at client coordinates of the last window,
# as RRGGBB hex.
gui_pixel() {
    convert "$1" -format "%[hex:p{$(( GUI_ORIGIN_X + $2 )),$(( GUI_ORIGIN_Y + $3 ))}]" info: | cut -c1-6
}

# gui_colour_count FILE X Y W H RRGGBB: how many pixels of that colour lie in
# the rectangle (client coordinates).
gui_colour_count() {
    convert "$1" -crop "$4x$5+$(( GUI_ORIGIN_X + $2 ))+$(( GUI_ORIGIN_Y + $3 ))" +repage -depth 8 \
        -format %c histogram:info: | awk -v want="#$6" 'toupper($3) == toupper(want) { sub(":", "", $1); n += $1 } END { print n + 0 }'
}

# gui_profile: the Unix path of the Wine user's profile folder.
gui_profile() { gui_c "users/$(id -un)"; }

# gui_shortcut_paths NAME: the six shortcut files an install of program NAME
# writes in a Wine profile (desktop, Start menu, program group, Startup, Quick
# Launch, and the group's Uninstall shortcut), as Unix paths.
gui_shortcut_paths() {
    gui_roaming="$(gui_profile)/AppData/Roaming"
    gui_programs="$gui_roaming/Microsoft/Windows/Start Menu/Programs"
    printf '%s\n' "$(gui_profile)/Desktop/$1.lnk" \
        "$gui_roaming/Microsoft/Windows/Start Menu/$1.lnk" \
        "$gui_programs/$1/$1.lnk" \
        "$gui_programs/StartUp/$1.lnk" \
        "$gui_roaming/Microsoft/Internet Explorer/Quick Launch/$1.lnk" \
        "$gui_programs/$1/Uninstall.lnk"
}

# gui_as_windows_path: Unix paths under the prefix's drive C, one a line, as
# the Windows program names them.
gui_as_windows_path() { sed "s|^$WINEPREFIX/drive_c|C:|; s|/|\\\\|g"; }

# gui_blueish RRGGBB: blue clearly the strongest channel (the pill buttons).
gui_blueish() {
    gui_r=$(printf '%d' "0x$(echo "$1" | cut -c1-2)")
    gui_g=$(printf '%d' "0x$(echo "$1" | cut -c3-4)")
    gui_b=$(printf '%d' "0x$(echo "$1" | cut -c5-6)")
    [ "$gui_b" -ge 96 ] && [ "$gui_b" -ge $((gui_r + 40)) ] && [ "$gui_b" -ge "$gui_g" ]
}
