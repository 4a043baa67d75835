#!/bin/sh
# The packager's round trip: a package folder laid out by hand, its Setup.ini
# written by setupcheck --init and then checked clean by setupcheck, then
# installed by Setup.exe through real clicks. The install folder must then
# hold exactly Setup.exe, Setup.ini and the files of the package folder.
# Packages that Setup.exe refuses as it loads them are refused by setupcheck
# too, with Setup.exe's own message.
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
        --main Demo.exe --warnings-as-errors
    # The sub-folder is left out and named with its count: a warning, exit
    # status 1 as warnings are taken as errors.
    expect_eq "$CHECK_STATUS" 1 "setupcheck --init exit status ($CHECK_OUT)"
    case $CHECK_OUT in *"left out the sub-folder 'docs' (1 file)"*) ;; *) fail "--init did not name docs: $CHECK_OUT" ;; esac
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
    e2e_expect_clean_end "the OK picture" 0
}

# System folders as line 3, by their usual names: setupcheck's error names the
# message Setup.exe shows at load, and Setup.exe shows it and installs nothing.
case_system_folders_are_refused_by_both() {
    for folder in 'C:\Windows\System32\' 'C:\Program Files\' 'C:\Users\'; do
        e2e_package "Refused" Demo "$folder" 1 Demo.exe
        run_setupcheck 'C:\package'
        # Its findings go with a wrong status: it failed once in the VM with 1.
        [ "$CHECK_STATUS" = 2 ] ||
            fail "setupcheck exit status for $folder: got '$CHECK_STATUS', expected '2'; it printed: $CHECK_OUT"
        e2e_start_package
        message=$(e2e_next_message)
        expect_eq "$message" "'$folder' is not a valid install folder." "Setup.exe's message at load"
        case $CHECK_OUT in
            *"Setup.ini:3: error: "*"\"${message%.}\""*"[system-folder]"*) ;;
            *) fail "setupcheck's finding for $folder does not name Setup.exe's message: $CHECK_OUT" ;;
        esac
        e2e_wait_window
        e2e_close_by_exit
    done
    return 0
}

# Packages whose verdict depends on how Windows reads a name, one a row:
# setupcheck's exit status and the id it names, then what Setup.exe does at
# Start: the message it refuses with, or the file it installs (a pattern under
# drive C). Fields: program name | install folder | entry | where the source
# files lie | status | id | message | installed file.
case_verdicts_agree() {
    program_data=$(gui_c ProgramData)
    program_data_mode=$(stat -c %a "$program_data")
    while IFS='|' read -r name dir entry source status id message installed; do
        e2e_reset
        e2e_package "Verdict" "$name" "$dir" 2 Demo.exe
        printf '%s\r\n' "$entry" >>"$E2E_PACKAGE/Setup.ini"
        # The source file by the name Windows opens: without ".\" and the
        # trailing dots and spaces.
        file=${entry#.\\}
        while case $file in *. | *' ') true ;; *) false ;; esac do file=${file%?}; done
        [ "$source" = . ] && mv "$E2E_PACKAGE/Demo/Demo.exe" "$E2E_PACKAGE/"
        printf 'This is %s.\r\n' "$file" >"$E2E_PACKAGE/$source/$file"
        # As on Windows, where every user may make folders in ProgramData.
        case $dir in *ProgramData*) chmod 777 "$program_data" ;; esac
        # Without Setup.exe, as in the first case: the twin would be refused.
        rm "$E2E_PACKAGE/Setup.exe"
        run_setupcheck 'C:\package'
        cp "$SETUP_EXE" "$E2E_PACKAGE/Setup.exe"
        [ "$CHECK_STATUS" = "$status" ] ||
            fail "setupcheck exit status for '$name' '$dir' '$entry': got '$CHECK_STATUS', expected '$status': $CHECK_OUT"
        case $CHECK_OUT in *"[$id]"*) ;; *) fail "setupcheck named no $id for '$entry' in '$dir': $CHECK_OUT" ;; esac
        e2e_open_package
        e2e_click_control Start
        if [ -n "$message" ]; then
            expect_eq "$(e2e_next_message)" "$message" "Setup.exe's message for '$dir'"
            case $CHECK_OUT in *"\"$message\""*) ;; *) fail "setupcheck does not quote '$message': $CHECK_OUT" ;; esac
        else
            gui_wait_text "Installation Completed !" 60 || fail "'$entry' in '$dir' did not install"
            found=""
            IFS=
            for f in "$(gui_c "")"$installed; do [ -f "$f" ] && found=$f; done
            unset IFS
            [ -n "$found" ] || fail "'$entry' in '$dir': no $installed under drive C"
        fi
        chmod "$program_data_mode" "$program_data"
        rm -rf "$program_data/Tool" "$(gui_c "Program Files/Tool")" "$(gui_c "Progra~1")"
    done <<'ROWS'
Demo|C:\ProgramData\Tool\|Readme.txt|Demo|2|install-dir-users-may-add|The folder 'C:\ProgramData' can be changed by other users: nothing was installed.|
Demo|C:\Program Files\Demo\|Readme.txt |Demo|0|entry-resolved-name||Program Files/Demo/Readme.txt
Demo|C:\Program Files\Demo\|License.txt.|Demo|0|entry-resolved-name||Program Files/Demo/License.txt
Demo|C:\Program Files\Demo\|.\Readme.txt|Demo|0|entry-resolved-name||Program Files/Demo/Readme.txt
Notes.|C:\Program Files\Demo\|Readme.txt|.|0|program-name-refused||Program Files/Demo/Readme.txt
Demo|C:\Progra~1\Tool\|Readme.txt|Demo|0|install-dir-short-name||*/Tool/Readme.txt
ROWS
    # A machine set to UTF-8 (65001) reads a UTF-8 title right: Wine's code
    # page is 1252, so only the Windows build of setupcheck is asked here;
    # the engine's side of it is the native verdict table's.
    e2e_package "$(printf 'D\303\251mo')" Demo 'C:\Program Files\Demo\' 1 Demo.exe
    rm "$E2E_PACKAGE/Setup.exe"
    run_setupcheck --code-page 65001 'C:\package'
    expect_eq "$CHECK_STATUS" 0 "setupcheck --code-page 65001 exit status ($CHECK_OUT)"
    case $CHECK_OUT in
        *"[utf8-text]"* | *CP65001*) fail "--code-page 65001 calls UTF-8 wrong: $CHECK_OUT" ;;
        *"ANSI code page is 65001"*"[non-ascii]"*) ;;
        *) fail "--code-page 65001 does not say where the title reads right: $CHECK_OUT" ;;
    esac
    return 0
}

[ -f "$SETUPCHECK" ] || { echo "$E2E_NAME: missing $SETUPCHECK"; exit 2; }
e2e_begin
run_case init_then_check_then_install
run_case system_folders_are_refused_by_both
run_case verdicts_agree
e2e_finish
