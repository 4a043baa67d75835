#!/bin/sh
# The command line: exit status, --quiet, the compiler form of findings,
# usage errors, folders and bytes that must not make it crash, --init, each
# option in both its forms, --allow, and the JSON and SARIF outputs (parsed).
# Exit status: 0 no errors, 1 warnings with --warnings-as-errors, 2 errors,
# 3 a bad command line or a folder that cannot be read.
#   cli_test.sh PATH/TO/setupcheck
set -u
check=$1
case $check in /*) ;; *) check=$PWD/$check ;; esac
tmp=$(mktemp -d "${TMPDIR:-/tmp}/setupcheck-cli.XXXXXX")
trap 'chmod -R u+rwx "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT INT TERM
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# expect STATUS NAME COMMAND...: runs COMMAND, keeps its output in $out/$err.
expect() {
    want=$1 name=$2
    shift 2
    "$@" >"$tmp/out" 2>"$tmp/err"
    got=$?
    out=$(cat "$tmp/out") err=$(cat "$tmp/err")
    [ "$got" -eq "$want" ] || fail "$name: exit status $got, expected $want; out: $out; err: $err"
}

contains() { # contains NAME TEXT FRAGMENT
    case $2 in *"$3"*) ;; *) fail "$1: no '$3' in: $2" ;; esac
}

package() { # package DIR MANIFEST-LINES...: Demo files and a CR LF manifest
    dir=$1
    shift
    mkdir -p "$dir/Demo"
    printf 'MZ' >"$dir/Demo/demo.exe"
    printf 'hello' >"$dir/Demo/readme.txt"
    : >"$dir/Setup.ini"
    for line in "$@"; do printf '%s\r\n' "$line" >>"$dir/Setup.ini"; done
}

package "$tmp/clean" "Demo" "Demo" 'C:\Program Files\Demo\' 2 demo.exe readme.txt
expect 0 "clean package" "$check" "$tmp/clean"
[ -z "$out" ] || fail "clean package printed: $out"

package "$tmp/warned" "Demo" "Demo" 'C:\Program Files\Demo\' 5 demo.exe readme.txt
expect 0 "warnings only" "$check" "$tmp/warned"
contains "warnings only" "$out" "$tmp/warned/Setup.ini:4: warning: FileCount is 5"
expect 1 "warnings only, as errors" "$check" --warnings-as-errors "$tmp/warned"
contains "warnings only, as errors" "$out" "$tmp/warned/Setup.ini:4: warning: FileCount is 5"
expect 1 "warnings only, quiet" "$check" --quiet --warnings-as-errors "$tmp/warned"
[ -z "$out" ] || fail "--quiet printed a warning: $out"
# --allow ID leaves that id's warnings out, so that they pass even as errors.
expect 0 "allowed warning" "$check" --warnings-as-errors --allow progress-bar "$tmp/warned"
[ -z "$out" ] || fail "an allowed warning was printed: $out"
expect 0 "allowed warning, = form" "$check" --warnings-as-errors --allow=progress-bar "$tmp/warned"
expect 3 "allow of no id" "$check" --allow no-such-id "$tmp/warned"
contains "allow of no id" "$err" "--allow 'no-such-id': no finding has that id"

package "$tmp/broken" "Demo" "Demo" 'C:\App' 3 demo.exe missing.dll readme.txt
expect 2 "errors" "$check" "$tmp/broken"
contains "errors" "$out" "Setup.ini:3: error: InstallDir 'C:\\App' does not end in '\\'"
contains "errors" "$out" "Setup.ini:6: error: source file 'missing.dll' is missing"
echo "$out" | grep -v -E "^$tmp/broken/Setup.ini:[0-9]+: (error|warning): .* \[[a-z0-9-]+\]\$|: [0-9]+ errors?, [0-9]+ warnings?; [0-9]+ entr(y|ies): the install takes at least [0-9].*\$" \
    | grep . && fail "a line not in compiler form"
expect 2 "errors, quiet" "$check" -q "$tmp/broken"
[ "$(echo "$out" | grep -c ': error: ')" -eq 2 ] || fail "--quiet did not print the 2 errors: $out"
echo "$out" | grep -q -v ': error: ' && fail "--quiet printed more than errors: $out"

(cd "$tmp/broken" && "$check" >"$tmp/out" 2>&1)
[ $? -eq 2 ] || fail "current folder: wrong exit status"
grep -q '^Setup.ini:3: error: ' "$tmp/out" || fail "current folder: not named Setup.ini: $(cat "$tmp/out")"

expect 3 "no such folder" "$check" "$tmp/absent"
contains "no such folder" "$err" "no folder '$tmp/absent'"
expect 2 "no manifest" "$check" "$tmp/clean/Demo"
contains "no manifest" "$out" "Setup.ini:1: error: no Setup.ini in"

# Permissions do not hold for root: as root, look as an unprivileged user.
as_user=""
if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null && as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
    chmod 755 "$tmp"
    # Only where that user may run the program at all.
    [ -n "$as_user" ] && ! $as_user "$check" --help >/dev/null 2>&1 && as_user=""
fi
if [ "$(id -u)" -ne 0 ] || [ -n "$as_user" ]; then
    mkdir "$tmp/locked" && chmod 000 "$tmp/locked"
    expect 3 "unreadable folder" $as_user "$check" "$tmp/locked"
    contains "unreadable folder" "$err" "cannot read the folder"
    package "$tmp/unreadable" "Demo" "Demo" 'C:\Program Files\Demo\' 1 demo.exe
    chmod -R a+rX "$tmp/unreadable" && chmod 000 "$tmp/unreadable/Setup.ini"
    expect 2 "unreadable manifest" $as_user "$check" "$tmp/unreadable"
    contains "unreadable manifest" "$out" "Setup.ini:1: error: cannot read Setup.ini: "
    contains "unreadable manifest" "$out" "Setup.exe shows \"File access denied\""
fi

expect 0 "help" "$check" --help
contains "help" "$out" "usage: setupcheck"
expect 3 "unknown option" "$check" --verbose
contains "unknown option" "$err" "unknown option '--verbose'"
expect 3 "two folders" "$check" "$tmp/clean" "$tmp/warned"
expect 3 "init without values" "$check" --init "$tmp/clean" --title T
contains "init without values" "$err" "--init needs"
expect 3 "init value without init" "$check" --title T "$tmp/clean"
expect 3 "option without value" "$check" --init
expect 3 "flag with a value" "$check" --quiet=yes "$tmp/clean"
expect 3 "unknown format" "$check" --format xml "$tmp/clean"
contains "unknown format" "$err" "--format takes text, json or sarif, not 'xml'"

# Every option with a value, in both forms: "--name=value" and "--name value".
for form in joined split; do
    opt() { if [ $form = joined ]; then printf '%s\n' "$1=$2"; else printf '%s\n%s\n' "$1" "$2"; fi; }
    # shellcheck disable=SC2046
    IFS='
'
    expect 2 "--format, $form" "$check" $(opt --format json) "$tmp/broken"
    contains "--format, $form" "$out" '"summary"'
    expect 0 "--code-page, $form" "$check" $(opt --code-page 932) "$tmp/clean"
    expect 0 "--allow, $form" "$check" --warnings-as-errors $(opt --allow progress-bar) "$tmp/warned"
    rm -rf "$tmp/forms"
    mkdir -p "$tmp/forms/Demo" && printf x >"$tmp/forms/Demo/demo.exe"
    expect 0 "--init and its values, $form" "$check" $(opt --init "$tmp/forms") $(opt --title "Demo 1.0") \
        $(opt --name Demo) $(opt --install-dir 'C:\Program Files\Demo') $(opt --main demo.exe)
    [ "$(head -c 10 "$tmp/forms/Setup.ini")" = "$(printf 'Demo 1.0\r\n')" ] || fail "--init, $form: $(cat "$tmp/forms/Setup.ini")"
    unset IFS
done

# Any bytes as Setup.ini, odd names in the folder: findings, never a crash.
mkdir -p "$tmp/bytes"
awk 'BEGIN { for (i = 0; i < 256; i++) printf "%c", i; for (i = 255; i >= 0; i--) printf "%c", i }' \
    </dev/null >"$tmp/bytes/Setup.ini"
mkdir -p "$tmp/bytes/$(printf 'a\nb')" "$tmp/bytes/$(printf '\351\377')"
"$check" "$tmp/bytes" >/dev/null 2>&1
status=$?
[ $status -eq 0 ] || [ $status -eq 2 ] || fail "any bytes: exit status $status"
head -c 100000 /dev/zero >"$tmp/bytes/Setup.ini"
"$check" "$tmp/bytes" >"$tmp/out" 2>&1
status=$?
[ $status -eq 2 ] || fail "NUL bytes: exit status $status"
[ "$(wc -c <"$tmp/out")" -lt 2000 ] || fail "NUL bytes: the output is not bounded"

# However many findings, at most 1,000 are printed; the summary counts all.
# FileCount 0 gives one warning, on line 4, before the entries' errors.
package "$tmp/many" "Demo" "Demo" 'C:\Program Files\Demo\' 0 demo.exe
awk 'BEGIN { for (i = 0; i < 1499; i++) printf "gone%d.dll\r\n", i }' >>"$tmp/many/Setup.ini"
expect 2 "many findings" "$check" "$tmp/many"
[ "$(echo "$out" | grep -c ': error: ')" -eq 999 ] || fail "many findings: not 999 errors printed"
contains "many findings" "$out" "Setup.ini:4: warning: FileCount is 0"
contains "many findings" "$out" "... and 500 more findings"
contains "many findings" "$out" "Setup.ini: 1499 errors, 1 warning; 1500 entries: the install takes at least 7 min 30 s"
echo "$out" | grep -q 'gone998.dll' || fail "many findings: not the first ones in line order"
echo "$out" | grep -q 'gone999.dll' && fail "many findings: more than the first 1000"

# --init, then a clean check; it never overwrites without --force.
mkdir -p "$tmp/init/Demo/docs"
for f in demo.exe b.dll A.txt; do printf x >"$tmp/init/Demo/$f"; done
expect 0 "init" "$check" --init "$tmp/init" --title "Demo 1.0" --name Demo --install-dir 'C:\Program Files\Demo' \
    --main demo.exe
contains "init" "$out" "left out the sub-folder 'docs' (0 files)"
# --init seals what it lists: each file's SHA-256 (of "x") and size.
printf 'Demo 1.0\r\nDemo\r\nC:\\Program Files\\Demo\\\r\n3\r\ndemo.exe\r\nA.txt\r\nb.dll\r\n\r\n[Files]\r\n2d711642b726b04401627ca9fbac32f5c8530fb1903cc4db02258717921a4881 1 demo.exe\r\n2d711642b726b04401627ca9fbac32f5c8530fb1903cc4db02258717921a4881 1 A.txt\r\n2d711642b726b04401627ca9fbac32f5c8530fb1903cc4db02258717921a4881 1 b.dll\r\n' >"$tmp/expected.ini"
cmp -s "$tmp/expected.ini" "$tmp/init/Setup.ini" || fail "init wrote: $(od -c "$tmp/init/Setup.ini")"
expect 0 "check after init" "$check" "$tmp/init"
expect 2 "init over an existing manifest" "$check" --init "$tmp/init" --title X --name Demo --install-dir 'C:\Program Files\X\' \
    --main demo.exe
contains "init over an existing manifest" "$err" "give --force"
cmp -s "$tmp/expected.ini" "$tmp/init/Setup.ini" || fail "init without --force changed Setup.ini"
expect 0 "init with force" "$check" --init "$tmp/init" --title X --name Demo --install-dir 'C:\Program Files\X\' \
    --main demo.exe --force
[ "$(head -c 3 "$tmp/init/Setup.ini")" = "$(printf 'X\r\n')" ] || fail "--force did not replace Setup.ini"

# --seal: a file cut short, or one changed byte, is an error with Setup.exe's
# message; sealed again, the package is clean. A package with errors is not sealed.
cp -r "$tmp/init" "$tmp/sealed"
printf 'xy' >"$tmp/sealed/Demo/b.dll"
expect 2 "a grown file" "$check" "$tmp/sealed"
contains "a grown file" "$out" "\"b.dll\" has 2 bytes where the package had 1 byte"
contains "a grown file" "$out" "[seal-mismatch]"
expect 0 "sealed again" "$check" --seal "$tmp/sealed"
contains "sealed again" "$out" "sealed"
expect 0 "check after --seal" "$check" "$tmp/sealed"
printf 'z' >"$tmp/sealed/Demo/A.txt"
expect 2 "a changed byte" "$check" "$tmp/sealed"
contains "a changed byte" "$out" "'A.txt': The file is not the one the package was sealed with."
contains "a changed byte" "$out" "[seal-changed-file]"
: >"$tmp/sealed/Demo/A.txt"
expect 2 "a file cut to nothing" "$check" "$tmp/sealed"
contains "a file cut to nothing" "$out" "\"A.txt\" has 0 bytes where the package had 1 byte"
rm "$tmp/sealed/Demo/A.txt"
cp "$tmp/sealed/Setup.ini" "$tmp/sealed.before"
expect 2 "seal with a missing file" "$check" --seal "$tmp/sealed"
contains "seal with a missing file" "$err" "fix those that setupcheck reports first"
cmp -s "$tmp/sealed.before" "$tmp/sealed/Setup.ini" || fail "a refused --seal changed Setup.ini"
expect 3 "--seal with a folder too" "$check" --seal "$tmp/sealed" "$tmp/sealed"

mkdir -p "$tmp/badname/Demo"
printf x >"$tmp/badname/Demo/demo.exe"
printf x >"$tmp/badname/Demo/$(printf 'evil\r\n5')"
expect 2 "init with a line break in a file name" "$check" --init "$tmp/badname" --title T --name Demo \
    --install-dir 'C:\T\' --main demo.exe
contains "init with a line break in a file name" "$err" "holds a line break"
[ -e "$tmp/badname/Setup.ini" ] && fail "a refused init wrote Setup.ini"
ls "$tmp/badname" | grep -q '\.new$' && fail "a refused init left its new file behind"

# --init over an application with sub-folders: each named once with its count;
# files left out weigh as warnings: exit status 0, 1 with --warnings-as-errors.
mkdir -p "$tmp/subs/Demo/help/images" "$tmp/subs/Demo/lang"
printf x >"$tmp/subs/Demo/demo.exe"
for f in a.htm b.htm images/c.png; do printf x >"$tmp/subs/Demo/help/$f"; done
printf x >"$tmp/subs/Demo/lang/de.txt"
expect 1 "init leaving files out" "$check" --init "$tmp/subs" --title T --name Demo --install-dir 'C:\Program Files\T' \
    --main demo.exe --warnings-as-errors
[ "$(echo "$out" | grep -c "'help'")" -eq 1 ] || fail "init leaving files out: 'help' not named once: $out"
contains "init leaving files out" "$out" "left out the sub-folder 'help' (3 files): Setup.exe installs no sub-folders"
contains "init leaving files out" "$out" "left out the sub-folder 'lang' (1 file)"
contains "init leaving files out" "$out" "4 files left out"
expect 0 "init leaving files out, warnings pass" "$check" --init "$tmp/subs" --title T --name Demo \
    --install-dir 'C:\Program Files\T' --main demo.exe --force

# --init with warnings only writes the manifest, prints the warnings and names
# the file it wrote with its folder, from wherever it is run.
mkdir -p "$tmp/initwarn/Demo"
printf x >"$tmp/initwarn/Demo/demo.exe"
(cd "$tmp/initwarn" && "$check" --init . --title T --name Demo --install-dir 'D:\Apps\T' --main demo.exe \
    >"$tmp/out" 2>&1)
[ $? -eq 0 ] || fail "init with a warning: exit status: $(cat "$tmp/out")"
[ -f "$tmp/initwarn/Setup.ini" ] || fail "init with a warning wrote nothing"
contains "init with a warning" "$(cat "$tmp/out")" "$tmp/initwarn/Setup.ini:3: warning: InstallDir 'D:\\Apps\\T\\' lies outside"
contains "init with a warning" "$(cat "$tmp/out")" "[outside-program-files]"
grep -q "^setupcheck: wrote $tmp/initwarn/Setup.ini with 1 file\$" "$tmp/out" || fail "init: not named with its folder: $(cat "$tmp/out")"

# A package of 150 entries: its long-list warning passes, unless warnings are errors.
package "$tmp/long" "Demo" "Demo" 'C:\Program Files\Demo\' 150 demo.exe
for i in $(seq 1 149); do printf x >"$tmp/long/Demo/f$i.dll"; printf 'f%s.dll\r\n' "$i" >>"$tmp/long/Setup.ini"; done
expect 0 "150 entries" "$check" "$tmp/long"
contains "150 entries" "$out" "[long-list]"
expect 1 "150 entries, warnings as errors" "$check" --warnings-as-errors "$tmp/long"
expect 0 "150 entries, long list allowed" "$check" --warnings-as-errors --allow long-list "$tmp/long"

# What Setup.exe refuses at load is an error: a system folder as line 3.
package "$tmp/system" "Demo" "Demo" 'C:\Windows\System32\' 2 demo.exe readme.txt
expect 2 "system folder" "$check" "$tmp/system"
contains "system folder" "$out" "Setup.ini:3: error: InstallDir 'C:\\Windows\\System32\\' names the system folder 'Windows'"
contains "system folder" "$out" "[system-folder]"

# A path to Setup.ini names its package as its folder does; any other file is refused.
expect 2 "Setup.ini path" "$check" "$tmp/system/Setup.ini"
contains "Setup.ini path" "$out" "$tmp/system/Setup.ini:3: error: "
(cd "$tmp/system" && "$check" Setup.ini >"$tmp/out" 2>&1)
[ $? -eq 2 ] || fail "Setup.ini in the current folder: wrong exit status"
grep -q '^Setup.ini:3: error: ' "$tmp/out" || fail "Setup.ini in the current folder: $(cat "$tmp/out")"
expect 3 "another file" "$check" "$tmp/system/Demo/readme.txt"
contains "another file" "$err" "is a file but not Setup.ini"

expect 0 "version" "$check" --version
contains "version" "$out" "setupcheck 1."
expect 0 "version, short" "$check" -V
contains "version, short" "$out" "setupcheck 1."

# --format=json: the findings and a summary a script can read, same exit status.
if command -v python3 >/dev/null; then
    expect 2 "json" "$check" --format=json "$tmp/broken"
    printf "%s\n" "$out" | python3 -c '
import json, sys
report = json.load(sys.stdin)
findings, summary = report["findings"], report["summary"]
assert isinstance(findings, list) and len(findings) == 3, findings
for f in findings:
    assert set(f) == {"file", "line", "severity", "id", "message"}, f
    assert f["severity"] in ("error", "warning") and isinstance(f["line"], int) and f["id"], f
assert [(f["line"], f["id"]) for f in findings] == [(3, "install-dir-no-backslash"), (3, "outside-program-files"), (6, "source-missing")], findings
assert findings[0]["file"].endswith("broken/Setup.ini") and "does not end in" in findings[0]["message"], findings[0]
assert summary == {"errors": 2, "warnings": 1, "allowed": 0, "verdict": "errors", "exitStatus": 2,
                   "truncated": False, "notShown": 0}, summary
' || fail "json: not the findings as JSON: $out"
    expect 0 "json, clean" "$check" --format=json "$tmp/clean"
    printf "%s\n" "$out" | python3 -c '
import json, sys
report = json.load(sys.stdin)
assert report["findings"] == [] and report["summary"]["verdict"] == "clean", report' || fail "json, clean: $out"
    # A warning allowed is counted as such; one at a byte has its column.
    package "$tmp/column" "Demo" "Demo" 'C:\Program Files\Demo\' 1 "$(printf 'x\201.txt')"
    printf x >"$tmp/column/Demo/$(printf 'x\201.txt')"
    expect 0 "json, column" "$check" --format json --allow progress-bar "$tmp/column"
    printf "%s\n" "$out" | python3 -c '
import json, sys
report = json.load(sys.stdin)
[f] = report["findings"]
assert (f["line"], f["column"], f["id"]) == (5, 2, "not-in-code-page"), f
assert report["summary"]["verdict"] == "warnings" and report["summary"]["allowed"] == 0, report["summary"]' ||
        fail "json, column: $out"
    # Findings past the 1,000 kept are said to be cut.
    expect 2 "json, cut" "$check" --format=json "$tmp/many"
    printf "%s\n" "$out" | python3 -c '
import json, sys
report = json.load(sys.stdin)
s = report["summary"]
assert len(report["findings"]) == 1000 and s["truncated"] is True and s["notShown"] == 500, s
assert (s["errors"], s["warnings"]) == (1499, 1), s' || fail "json, cut: $(echo "$out" | tail -3)"
    # Any bytes in the manifest still give valid JSON.
    expect 2 "json, any bytes" "$check" --format=json "$tmp/bytes"
    printf "%s\n" "$out" | python3 -c 'import json, sys; json.load(sys.stdin)' || fail "json, any bytes: not JSON"

    # SARIF 2.1.0: the rules by id with their texts, each result at its place.
    expect 2 "sarif" "$check" --format=sarif "$tmp/broken"
    printf "%s\n" "$out" | python3 -c '
import json, sys
log = json.load(sys.stdin)
assert log["version"] == "2.1.0" and "sarif-2.1.0" in log["$schema"], log.get("version")
[run] = log["runs"]
driver = run["tool"]["driver"]
assert driver["name"] == "setupcheck", driver
rules = driver["rules"]
ids = [r["id"] for r in rules]
assert len(ids) == len(set(ids)) and all(r["shortDescription"]["text"] for r in rules), rules
results = run["results"]
assert [(r["ruleId"], r["level"]) for r in results] == [("install-dir-no-backslash", "error"),
    ("outside-program-files", "warning"), ("source-missing", "error")], results
for r in results:
    assert rules[r["ruleIndex"]]["id"] == r["ruleId"] and r["message"]["text"], r
    [loc] = r["locations"]
    uri = loc["physicalLocation"]["artifactLocation"]["uri"]
    assert uri.startswith("file:///") and uri.endswith("/broken/Setup.ini"), uri
assert [r["locations"][0]["physicalLocation"]["region"]["startLine"] for r in results] == [3, 3, 6], results
' || fail "sarif: not a SARIF log of the findings: $out"
    expect 0 "sarif, column" "$check" --format sarif "$tmp/column"
    printf "%s\n" "$out" | python3 -c '
import json, sys
results = json.load(sys.stdin)["runs"][0]["results"]
region = [r for r in results if r["ruleId"] == "not-in-code-page"][0]["locations"][0]["physicalLocation"]["region"]
assert region == {"startLine": 5, "startColumn": 2}, region' || fail "sarif, column: $out"
    expect 0 "sarif, clean" "$check" --format=sarif "$tmp/clean"
    printf "%s\n" "$out" | python3 -c 'import json, sys; assert json.load(sys.stdin)["runs"][0]["results"] == []' ||
        fail "sarif, clean: $out"
fi

# --code-page 932: a trail byte of 0x5C is no "\", and the Shift-JIS name
# matches its UTF-8 form on disk; read as 1252 the same entry is a sub-folder.
package "$tmp/sjis" "Demo" "Demo" 'C:\Program Files\Demo\' 2 demo.exe "$(printf '\225\134.txt')"
printf x >"$tmp/sjis/Demo/$(printf '\350\241\250.txt')"
expect 0 "code page 932" "$check" --code-page 932 "$tmp/sjis"
expect 2 "code page 1252" "$check" "$tmp/sjis"
contains "code page 1252" "$out" "lies in a sub-folder"
expect 3 "unknown code page" "$check" --code-page 99999 "$tmp/sjis"
contains "unknown code page" "$err" "code page '99999' is not one setupcheck can read"

# --code-page 65001, a machine set to UTF-8: UTF-8 names read right (with the
# warning that they do only there); a 1252 byte is no character of it.
package "$tmp/utf8" "$(printf 'D\303\251mo')" "Demo" 'C:\Program Files\Demo\' 2 demo.exe "$(printf 'Caf\303\251.txt')"
printf x >"$tmp/utf8/Demo/$(printf 'Caf\303\251.txt')"
expect 0 "code page 65001" "$check" --code-page 65001 "$tmp/utf8"
contains "code page 65001" "$out" "reads right only on a machine whose ANSI code page is 65001"
case $out in *utf8-text* | *CP65001* | *": error: "*) fail "code page 65001: $out" ;; esac
expect 2 "UTF-8 read in 1252" "$check" "$tmp/utf8"
contains "UTF-8 read in 1252" "$out" "[utf8-text]"
contains "UTF-8 read in 1252" "$out" "source file 'CafÃ©.txt' is missing"

if [ $failures -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "setupcheck command line: all passed"
