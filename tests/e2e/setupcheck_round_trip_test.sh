#!/bin/sh
# The packager's round trip: a package folder laid out by hand, its Setup.ini
# written by setupcheck --init and then checked clean by setupcheck, then
# installed by Setup.exe through real clicks. The install folder must then
# hold exactly Setup.exe, Setup.ini and the files of the package folder.
#   sh with-wine-prefix.sh sh setupcheck_round_trip_test.sh SETUP_EXE PROBE_EXE DEMO_EXE [SETUPCHECK_EXE]
# SETUPCHECK_EXE defaults to setupcheck.exe beside SETUP_EXE.
. "$(dirname "$0")/e2e_harness.sh"

SETUPCHECK=${4:-$(dirname "$SETUP_EXE")/setupcheck.exe}
FILES="Demo.exe Licence.rtf Readme.txt data.bin"

# run_setupcheck ARGS...: the Windows console build in this prefix; its output
# (CR removed) in CHECK_OUT, its exit status in CHECK_STATUS.
run_setupcheck() {
    "$WINE" "$SETUPCHECK" "$@" >"$E2E_PACKAGE.out" 2>&1
    CHECK_STATUS=$?
    CHECK_OUT=$(tr -d '\r' <"$E2E_PACKAGE.out")
    rm -f "$E2E_PACKAGE.out"
}

case_init_then_check_then_install() {
    e2e_package
    for f in Licence.rtf Readme.txt data.bin; do printf 'This is %s.\r\n' "$f" >"$E2E_PACKAGE/Demo/$f"; done
    mkdir -p "$E2E_PACKAGE/Demo/docs"
    printf 'left out\r\n' >"$E2E_PACKAGE/Demo/docs/manual.txt"

    run_setupcheck --init 'C:\package' --title "Round Trip" --name Demo --install-dir 'C:\Program Files\Demo' \
        --main Demo.exe
    expect_eq "$CHECK_STATUS" 0 "setupcheck --init exit status ($CHECK_OUT)"
    # Setup.exe comes last, as packagers add it; the 64-bit twin would rightly
    # be refused as the package's Setup.exe.
    rm "$E2E_PACKAGE/Setup.exe"
    run_setupcheck 'C:\package'
    expect_eq "$CHECK_STATUS" 0 "setupcheck exit status"
    expect_eq "$CHECK_OUT" "" "setupcheck findings"
    cp "$SETUP_EXE" "$E2E_PACKAGE/Setup.exe"

    e2e_open_package
    e2e_click_control Start
    gui_wait_text "Installation Completed !" 60 || fail "the install did not finish"

    installed=$(ls -A "$E2E_INSTALL_DIR" | LC_ALL=C sort | tr '\n' ' ')
    expected=$(printf '%s\n' Setup.exe Setup.ini $FILES | LC_ALL=C sort | tr '\n' ' ')
    expect_eq "$installed" "$expected" "the install folder"
    # shellcheck disable=SC2086
    e2e_expect_installed $FILES

    e2e_click_control OKPicture
    e2e_expect_clean_end "the OK picture"
}

[ -f "$SETUPCHECK" ] || { echo "$E2E_NAME: missing $SETUPCHECK"; exit 2; }
e2e_begin
run_case init_then_check_then_install
e2e_finish
