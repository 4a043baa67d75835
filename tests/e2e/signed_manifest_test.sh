#!/bin/sh
# A signed Setup.exe under Wine installs the package that was sealed and whose
# Setup.ini was signed with its own certificate, and keeps the signature beside
# the installed copy; it refuses at load a Setup.ini with one changed byte,
# one without its signature and one signed with another certificate; a
# Setup.ini swapped after the check changes nothing that is installed.
# Run by tests/signing/signing_test.sh with the signed twin, which sets
#   SEAL        the command that seals a package folder (setupcheck --seal)
#   SIGN_SAME   sign.sh with the certificate that signed SETUP_EXE, less --manifest
#   SIGN_OTHER  the same with another throw-away certificate
. "$(dirname "$0")/e2e_harness.sh"

TITLE="Signed Manifest Test"

# signed_package SIGN_COMMAND: a sealed package, its Setup.ini signed.
signed_package() {
    e2e_package "$TITLE" Demo "$E2E_INSTALL_DIR_WIN" 2 Demo.exe Readme.txt
    $SEAL "$E2E_PACKAGE" >/dev/null || fail "the package could not be sealed"
    $1 --manifest "$E2E_PACKAGE/Setup.ini" >/dev/null || fail "Setup.ini could not be signed"
    [ -f "$E2E_PACKAGE/Setup.ini.p7s" ] || fail "no Setup.ini.p7s"
}

# expect_refused_at_load: the box that says why as the window opens; then
# Start installs nothing.
expect_refused_at_load() {
    e2e_start_package
    box=$(gui_wait_msgbox 60) || fail "no error box"
    text=$(printf "%s\n" "$box" | cut -f3)
    case $text in "Setup.ini is not signed by the program's publisher ($1)"*) ;;
        *) fail "error message: '$text'" ;; esac
    gui_press_msgbox_ok "$box" || fail "the error box did not close on OK"
    e2e_wait_window
    e2e_click_control Start
    box=$(gui_wait_msgbox 30) || fail "Start showed no message"
    expect_eq "$(printf "%s\n" "$box" | cut -f3)" "Setup.ini could not be loaded !" "message on Start"
    gui_press_msgbox_ok "$box" || fail "the message box did not close on OK"
    [ -e "$E2E_INSTALL_DIR" ] && fail "the install folder was made"
    e2e_close_by_exit
}

case_a_sealed_and_signed_package_installs() {
    signed_package "$SIGN_SAME"
    e2e_open_package
    e2e_click_control Start
    gui_wait_text "Installation Completed !" 60 || fail "the install did not finish"
    e2e_expect_installed Demo.exe Readme.txt
    cmp -s "$E2E_PACKAGE/Setup.ini.p7s" "$E2E_INSTALL_DIR/Setup.ini.p7s" || fail "Setup.ini.p7s was not kept"
    e2e_click_control OKPicture
    e2e_expect_clean_end "a click on the OK picture" 0
}

# Whoever may write to the package's folder swaps Setup.ini once the window
# has checked it: Start installs the list that was checked, and the installed
# Setup.ini is the signed one (its uninstall would refuse any other).
case_a_manifest_swapped_after_its_check_installs_what_was_checked() {
    signed_package "$SIGN_SAME"
    cp "$E2E_PACKAGE/Setup.ini" "$HOME/checked.ini"
    e2e_open_package
    printf 'This was not signed.\r\n' >"$E2E_PACKAGE/Demo/Unsigned.txt"
    e2e_write_lines "$E2E_PACKAGE/swapped" "$TITLE" Demo "$E2E_INSTALL_DIR_WIN" 3 Demo.exe Readme.txt Unsigned.txt
    mv "$E2E_PACKAGE/swapped" "$E2E_PACKAGE/Setup.ini"
    e2e_click_control Start
    gui_wait_text "Installation Completed !" 60 || fail "the install did not finish"
    [ -e "$E2E_INSTALL_DIR/Unsigned.txt" ] && fail "a file of the swapped list was installed"
    for f in Demo.exe Readme.txt; do
        cmp -s "$E2E_PACKAGE/Demo/$f" "$E2E_INSTALL_DIR/$f" || fail "$f differs from the package's or is missing"
    done
    cmp -s "$HOME/checked.ini" "$E2E_INSTALL_DIR/Setup.ini" || fail "the installed Setup.ini is not the one that was checked"
    e2e_click_control OKPicture
    e2e_expect_clean_end "a click on the OK picture" 0
}

case_one_changed_byte_is_refused() {
    signed_package "$SIGN_SAME"
    # The title's first letter, S to T: the same size, another text.
    { printf 'T'; tail -c +2 "$E2E_PACKAGE/Setup.ini"; } >"$E2E_PACKAGE/changed" &&
        mv "$E2E_PACKAGE/changed" "$E2E_PACKAGE/Setup.ini"
    expect_refused_at_load "its signature does not verify over its bytes"
}

case_a_missing_signature_is_refused() {
    signed_package "$SIGN_SAME"
    rm "$E2E_PACKAGE/Setup.ini.p7s"
    expect_refused_at_load "Setup.ini.p7s is missing or cannot be read"
}

case_another_certificate_is_refused() {
    signed_package "$SIGN_OTHER"
    expect_refused_at_load "it is signed with another certificate"
}

e2e_begin
run_case a_sealed_and_signed_package_installs
run_case a_manifest_swapped_after_its_check_installs_what_was_checked
run_case one_changed_byte_is_refused
run_case a_missing_signature_is_refused
run_case another_certificate_is_refused
e2e_finish
