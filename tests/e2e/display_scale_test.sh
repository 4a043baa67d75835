#!/bin/sh
# The window at the display scales laptops ship with. Wine reports the
# prefix's LogPixels to a program that declares itself DPI-aware and does not
# stretch it, so each scale is set there (the wineserver is ended so that the
# next program reads it). At 96 DPI the window's own rectangles are read; at
# every other scale the client area and each control must be those scaled,
# rounded as Windows rounds (MulDiv). At 144 an install and an uninstall by
# clicks at the scaled places, and a screenshot whose banner text and option
# glyphs are drawn at the scale rather than stretched.
. "$(dirname "$0")/e2e_harness.sh"

TITLE="Demo Scale Test"
ENTRIES="Demo.exe Readme.txt"
DESIGN_LAYOUT="$HOME/layout-96"   # "id x y width height" per control at 96 DPI
DESIGN_LIME="$HOME/lime-96"       # lime pixels of the banner at 96 DPI
DESIGN_BANNER_SHOT="$HOME/banner-96.png"   # the banner as drawn at 96 DPI

# The colours the option glyph is drawn with (its black background and tick
# included): a stretched glyph would show blends of them.
GLYPH_COLOURS="000000 404040 808080 D4D0C8 FFFFFF"

# set_scale DPI: the prefix's display scale for the next program started.
set_scale() {
    "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 ||
        fail "LogPixels could not be set"
    gui_end_programs
}

standard_package() {
    # shellcheck disable=SC2086
    e2e_package "$TITLE" Demo "$E2E_INSTALL_DIR_WIN" 2 $ENTRIES
}

# at_scale VALUE DPI: VALUE in 96-DPI pixels at DPI, as MulDiv rounds it.
at_scale() { echo $(( ($1 * $2 + 48) / 96 )); }

# client_area: "width x height" of the window's client area.
client_area() { printf '%s\n' "$E2E_DUMP" | awk -F'\t' '$1 == "window" { print $5 "x" $6 }'; }

# banner_lime SCREENSHOT: lime pixels in the banner.
banner_lime() {
    # shellcheck disable=SC2046
    gui_colour_count "$1" $(e2e_rect Banner) 00FF00
}

# banner_shot SCREENSHOT OUT: the banner cut out of the screenshot.
banner_shot() {
    # shellcheck disable=SC2046
    set -- "$1" "$2" $(e2e_rect Banner)
    convert "$1" -crop "$5x$6+$((GUI_ORIGIN_X + $3))+$((GUI_ORIGIN_Y + $4))" +repage "$2"
}

# pixels_apart A B: how many pixels of two pictures of one size differ by more
# than a tenth of the colour range.
pixels_apart() { compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

# stretched_from_96 BANNER: true when the banner (at the scale) is the 96-DPI
# banner stretched to its size, by nearest pixel or by linear blending (as a
# display that scales a program's window stretches it): fewer pixels differ
# from such a stretch than the text has lime pixels at 96 DPI. (Seen at 144
# DPI: the drawn banner about 4,700 apart from either stretch; the 96-DPI one
# stretched bicubically 250 from the linear one; about 960 lime at 96 DPI.)
stretched_from_96() {
    size=$(identify -format '%wx%h' "$1")
    for filter in point triangle; do
        convert "$DESIGN_BANNER_SHOT" -filter "$filter" -resize "$size!" "$HOME/stretched.png"
        apart=$(pixels_apart "$HOME/stretched.png" "$1")
        printf '    %s stretch of the 96-DPI banner: %s of %s pixels apart\n' "$filter" "$apart" \
            "$(identify -format '%[fx:w*h]' "$1")" >&2
        [ "$apart" -lt "$(cat "$DESIGN_LIME")" ] && return 0
    done
    return 1
}

# expect_scaled_layout DPI: every control at its 96-DPI rectangle scaled (each
# edge scaled); the path label, sized by its text, by its left and bottom edges.
expect_scaled_layout() {
    path_caption=$(e2e_control_id PathCaption)
    while read -r id x y w h; do
        left=$(at_scale "$x" "$1")
        top=$(at_scale "$y" "$1")
        right=$(at_scale $((x + w)) "$1")
        bottom=$(at_scale $((y + h)) "$1")
        set -- "$1" $(printf '%s\n' "$E2E_LAYOUT" | awk -v id="$id" '$1 == id { print $2, $3, $4, $5; exit }')
        [ $# -eq 5 ] || fail "control $id missing at $1 DPI"
        if [ "$id" = "$path_caption" ]; then
            expect_eq "$2 $(($3 + $5))" "$left $bottom" "path label's left and bottom at $1 DPI"
        else
            expect_eq "$2 $3 $4 $5" "$left $top $((right - left)) $((bottom - top))" "control $id at $1 DPI"
        fi
        set -- "$1"
    done <"$DESIGN_LAYOUT"
}

# expect_crisp_glyph SCREENSHOT: the Install option's glyph holds only its
# own colours.
expect_crisp_glyph() {
    set -- "$1" $(e2e_rect Install)
    glyph=$(at_scale 18 "$(cat "$HOME/dpi")")
    colours=$(convert "$1" -crop "${glyph}x$5+$((GUI_ORIGIN_X + $2))+$((GUI_ORIGIN_Y + $3))" +repage -depth 8 \
        -format %c histogram:info: | sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | tr a-f A-F)
    for colour in $colours; do
        case " $GLYPH_COLOURS " in *" $colour "*) ;; *) fail "the option glyph shows a blended colour #$colour" ;; esac
    done
}

case_design_layout_at_96() {
    set_scale 96
    standard_package
    e2e_open_package
    expect_eq "$(client_area)" 370x250 "client area at 96 DPI"
    printf '%s\n' "$E2E_LAYOUT" >"$DESIGN_LAYOUT"
    [ "$(wc -l <"$DESIGN_LAYOUT")" -eq 13 ] || fail "not every control was read: $(cat "$DESIGN_LAYOUT")"
    gui_wait 15 e2e_banner_on_screen || fail "the banner was not drawn"
    banner_lime "$HOME/screen.png" >"$DESIGN_LIME"
    banner_shot "$HOME/screen.png" "$DESIGN_BANNER_SHOT"
    e2e_close_by_exit
}

# The client areas at 125 %, 150 % and 200 %.
scale_case() {
    [ -s "$DESIGN_LAYOUT" ] || fail "no layout at 96 DPI to scale"
    set_scale "$1"
    echo "$1" >"$HOME/dpi"
    standard_package
    e2e_open_package
    expect_eq "$(client_area)" "$2" "client area at $1 DPI"
    expect_scaled_layout "$1"
}
case_scaled_at_120() { scale_case 120 463x313 && e2e_close_by_exit; }
case_scaled_at_192() { scale_case 192 740x500 && e2e_close_by_exit; }

# At 150 % the whole round: the pictures and glyphs at the scale, then an
# install and an uninstall by clicks at the scaled places.
case_install_and_uninstall_at_144() {
    scale_case 144 555x375
    gui_wait 15 e2e_banner_on_screen || fail "the banner was not drawn"
    lime=$(banner_lime "$HOME/screen.png")
    # Text 1.5 times as high covers about 2.25 times the pixels.
    [ "$lime" -ge $(( $(cat "$DESIGN_LIME") * 18 / 10 )) ] ||
        fail "banner text not drawn at the scale: $lime lime pixels, $(cat "$DESIGN_LIME") at 96 DPI"
    # So many lime pixels a stretched banner has too: its shapes tell. The
    # check itself must know a stretch when it sees one: the 96-DPI banner
    # stretched by a third way (bicubic) to this size.
    banner_shot "$HOME/screen.png" "$HOME/banner-144.png"
    if stretched_from_96 "$HOME/banner-144.png"; then fail "the banner at 144 DPI is the 96-DPI one stretched"; fi
    convert "$DESIGN_BANNER_SHOT" -filter Catrom -resize "$(identify -format '%wx%h' "$HOME/banner-144.png")!" \
        "$HOME/banner-stretched.png"
    stretched_from_96 "$HOME/banner-stretched.png" || fail "the check of the banner takes a stretched one for drawn"
    expect_crisp_glyph "$HOME/screen.png"

    e2e_click_control Start
    gui_wait_text "Installation Completed !" 60 || fail "the install did not finish"
    # shellcheck disable=SC2086
    e2e_expect_installed $ENTRIES
    e2e_click_control OKPicture
    e2e_expect_clean_end "the OK picture" 0

    e2e_open_the_installed_copy
    expect_eq "$(client_area)" 555x375 "client area of the installed copy at 144 DPI"
    e2e_start_uninstall
    gui_wait_text "Uninstallation Completed !" 60 || fail "the uninstall did not finish"
    for f in Setup.ini $ENTRIES; do
        if [ -e "$E2E_INSTALL_DIR/$f" ]; then fail "$f still installed"; fi
    done
    e2e_click_control OKPicture
    e2e_expect_clean_end "the OK picture after the uninstall" 0
}

e2e_begin
run_case design_layout_at_96
# Under emulation (E2E_ONE_SCALE=1) only the whole round at 150 %: the other
# scales check the same arithmetic, which the build's word size does not change.
if [ "${E2E_ONE_SCALE:-}" != 1 ]; then
    run_case scaled_at_120
    run_case scaled_at_192
fi
run_case install_and_uninstall_at_144
e2e_finish
