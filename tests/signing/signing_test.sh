#!/bin/sh
# Authenticode signing with scripts/sign.sh, proved with a throw-away CA: the
# product and the twin are signed and verify against that CA, a changed byte
# fails verification, the key's password shows up nowhere, setupcheck tells a
# signed Setup.exe from an unsigned one and a signed Setup.ini from one that is
# not, and the signed twin installs a package whose Setup.ini was sealed and
# signed, and refuses one changed, unsigned or signed by another certificate.
#   sh signing_test.sh PRODUCT_EXE TWIN_EXE PROBE_EXE DEMO_EXE SETUPCHECK
# PRODUCT_EXE is the 32-bit Setup.exe, TWIN_EXE the 64-bit one that Wine runs
# here, SETUPCHECK the host's setupcheck.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
absolute() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
product=$(absolute "$1") twin=$(absolute "$2") probe=$(absolute "$3") demo=$(absolute "$4")
setupcheck=$(absolute "$5")
sign="$root/scripts/sign.sh"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/setup-signing.XXXXXX")
trap 'rm -rf "$tmp"' EXIT INT TERM
failures=0 passed=0

fail() {
    echo "    FAIL: $*"
    exit 1
}
run_case() { # run_case NAME: the function case_NAME in a subshell
    if (set -u; "case_$1"); then
        passed=$((passed + 1))
    else
        echo "  case $1 FAILED"
        failures=$((failures + 1))
    fi
}

# The throw-away CA and the packager's certificate, issued by it for code
# signing. The leaf key is encrypted with a random password; copies hold it as
# PEM and in a PKCS#12 file.
pki="$tmp/pki"
mkdir -p "$pki"
(
    cd "$pki" || exit 1
    TEST_PASSWORD=$(openssl rand -hex 16) && export TEST_PASSWORD
    printf '%s\n' "$TEST_PASSWORD" >password.txt
    openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj "/CN=Throw-away Test CA" \
        -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" &&
        openssl req -newkey rsa:2048 -keyout leaf.key -passout env:TEST_PASSWORD -out leaf.csr \
            -subj "/CN=Test Packager" &&
        printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' \
            >leaf.ext &&
        openssl x509 -req -in leaf.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile leaf.ext \
            -out leaf.pem &&
        cat leaf.pem ca.pem >chain.pem &&
        openssl pkcs12 -export -in chain.pem -inkey leaf.key -passin env:TEST_PASSWORD -passout env:TEST_PASSWORD \
            -out leaf.p12 &&
        openssl req -x509 -newkey rsa:2048 -nodes -keyout other-ca.key -out other-ca.pem -days 2 \
            -subj "/CN=Another CA" &&
        openssl req -x509 -newkey rsa:2048 -nodes -keyout other.key -out other.pem -days 2 \
            -subj "/CN=Another Packager" &&
        openssl req -newkey rsa:2048 -nodes -keyout tsa.key -out tsa.csr -subj "/CN=Test Time Stamps" &&
        printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=critical,timeStamping\n' \
            >tsa.ext &&
        openssl x509 -req -in tsa.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile tsa.ext \
            -out tsa.pem &&
        printf '01\n' >tsa.serial &&
        cat >tsa.cnf <<EOF
[ tsa ]
default_tsa = test_tsa
[ test_tsa ]
serial = $pki/tsa.serial
crypto_device = builtin
signer_cert = $pki/tsa.pem
signer_key = $pki/tsa.key
certs = $pki/ca.pem
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256, sha384, sha512
accuracy = secs:1
ordering = yes
tsa_name = yes
ess_cert_id_alg = sha256
EOF
) >"$tmp/pki.log" 2>&1 || {
    cat "$tmp/pki.log"
    echo "signing test: could not make the test certificates"
    exit 1
}
password=$(cat "$pki/password.txt")

# osslsigncode, through a wrapper that keeps every command line it was given.
mkdir -p "$tmp/bin"
real_osslsigncode=$(command -v osslsigncode) || { echo "signing test: osslsigncode is missing"; exit 1; }
cat >"$tmp/bin/osslsigncode" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >>"$tmp/command-lines"
exec "$real_osslsigncode" "\$@"
EOF
chmod +x "$tmp/bin/osslsigncode"
PATH="$tmp/bin:$PATH"
: >"$tmp/command-lines"

# run_sign ARGS...: sign.sh with an empty TMPDIR of its own; its output in
# $tmp/sign.out, its status in $sign_status.
run_sign() {
    mkdir -p "$tmp/scratch"
    TMPDIR="$tmp/scratch" sh "$sign" "$@" >"$tmp/sign.out" 2>&1
    sign_status=$?
    cat "$tmp/sign.out" >>"$tmp/all-sign-output"
}
verify() { # verify FILE CA: osslsigncode's own verdict, independent of sign.sh
    "$real_osslsigncode" verify -CAfile "$2" -in "$1" >"$tmp/verify.out" 2>&1
}
nothing_left_behind() { # nothing_left_behind DIR: only the programs, no work files
    [ -z "$(ls -A "$tmp/scratch")" ] || fail "sign.sh left files in TMPDIR: $(ls -A "$tmp/scratch")"
    leftover=$(find "$1" -mindepth 1 ! -name '*.exe')
    [ -z "$leftover" ] || fail "sign.sh left files beside the program: $leftover"
}

case_product_with_pem_key_and_password_from_environment() {
    mkdir -p "$tmp/product" && cp "$product" "$tmp/product/Setup.exe"
    SIGN_PASSWORD=$password run_sign --cert "$pki/chain.pem" --key "$pki/leaf.key" --ca "$pki/ca.pem" \
        "$tmp/product/Setup.exe"
    [ $sign_status -eq 0 ] || fail "sign.sh failed: $(cat "$tmp/sign.out")"
    grep -q "signed by /CN=Test Packager and verified" "$tmp/sign.out" || fail "no report: $(cat "$tmp/sign.out")"
    verify "$tmp/product/Setup.exe" "$pki/ca.pem" || fail "does not verify: $(cat "$tmp/verify.out")"
    verify "$tmp/product/Setup.exe" "$pki/other-ca.pem" && fail "verifies against a CA that did not issue it"
    # The signature is all that changed: taking it off gives the build back.
    "$real_osslsigncode" remove-signature -in "$tmp/product/Setup.exe" -out "$tmp/product/unsigned.exe" \
        >/dev/null 2>&1 || fail "remove-signature failed"
    cmp -s "$tmp/product/unsigned.exe" "$product" || fail "without its signature the file differs from the build"
    rm -f "$tmp/product/unsigned.exe"
    nothing_left_behind "$tmp/product"
    echo "    a signature (RSA 2048, leaf and CA, no time stamp) adds" \
        "$(($(wc -c <"$tmp/product/Setup.exe") - $(wc -c <"$product"))) bytes to $(wc -c <"$product")"
}

case_twin_with_pkcs12_and_password_file() {
    mkdir -p "$tmp/twin"
    run_sign --pkcs12 "$pki/leaf.p12" --password-file "$pki/password.txt" --ca "$pki/ca.pem" \
        "$twin" "$tmp/twin/Setup.exe"
    [ $sign_status -eq 0 ] || fail "sign.sh failed: $(cat "$tmp/sign.out")"
    verify "$tmp/twin/Setup.exe" "$pki/ca.pem" || fail "does not verify: $(cat "$tmp/verify.out")"
    nothing_left_behind "$tmp/twin"
}

# The polling waits of the window tests (gui_wait), stretched like theirs.
. "$root/scripts/wine-gui.sh"

# answers SERVER_PID URL_FILE: the server runs and answers HTTP at its URL
# (with an error for a GET: an answer all the same).
answers() {
    kill -0 "$1" 2>/dev/null && [ -s "$2" ] &&
        python3 -c 'import sys, urllib.error, urllib.request
try:
    urllib.request.urlopen(sys.argv[1], timeout=10)
except urllib.error.HTTPError:
    pass' "$(cat "$2")" 2>/dev/null
}
# wait_for_an_answer SERVER_PID URL_FILE: until it answers; false if it ends first.
wait_for_an_answer() {
    gui_wait 30 answers_or_gone "$1" "$2" && answers "$1" "$2"
}
answers_or_gone() { answers "$1" "$2" || ! kill -0 "$1" 2>/dev/null; }

case_time_stamp_from_an_rfc3161_server() {
    python3 "$here/timestamp_server.py" "$tmp/tsa-url" "$pki/tsa.cnf" 2>"$tmp/tsa.log" &
    server=$!
    trap 'kill $server 2>/dev/null; wait $server 2>/dev/null' EXIT
    wait_for_an_answer "$server" "$tmp/tsa-url" || fail "the time-stamp server did not answer: $(cat "$tmp/tsa.log")"
    mkdir -p "$tmp/stamped" && cp "$product" "$tmp/stamped/Setup.exe"
    run_sign --cert "$pki/chain.pem" --key "$pki/leaf.key" --password-file "$pki/password.txt" \
        --ca "$pki/ca.pem" --tsa-ca "$pki/ca.pem" --timestamp "$(cat "$tmp/tsa-url")" "$tmp/stamped/Setup.exe"
    [ $sign_status -eq 0 ] || fail "sign.sh failed: $(cat "$tmp/sign.out") $(cat "$tmp/tsa.log")"
    "$real_osslsigncode" verify -CAfile "$pki/ca.pem" -TSA-CAfile "$pki/ca.pem" -in "$tmp/stamped/Setup.exe" \
        >"$tmp/verify.out" 2>&1 || fail "does not verify: $(cat "$tmp/verify.out")"
    grep -q "Timestamp Server Signature verification: ok" "$tmp/verify.out" ||
        fail "no time stamp that verifies: $(cat "$tmp/verify.out")"
    echo "    with an RFC 3161 time stamp (RSA 2048 TSA, its CA included) the signature adds" \
        "$(($(wc -c <"$tmp/stamped/Setup.exe") - $(wc -c <"$product"))) bytes"
    # Not trusting the time stamp's CA: refused, the program left as it was.
    cp "$product" "$tmp/stamped/Setup.exe"
    run_sign --cert "$pki/chain.pem" --key "$pki/leaf.key" --password-file "$pki/password.txt" \
        --ca "$pki/ca.pem" --tsa-ca "$pki/other-ca.pem" --timestamp "$(cat "$tmp/tsa-url")" \
        "$tmp/stamped/Setup.exe"
    [ $sign_status -ne 0 ] || fail "kept a time stamp that does not verify"
    cmp -s "$tmp/stamped/Setup.exe" "$product" || fail "a refused signing changed the program"
    nothing_left_behind "$tmp/stamped"
}

case_a_changed_byte_fails_verification() {
    [ -f "$tmp/product/Setup.exe" ] || fail "no signed product (its case failed)"
    size=$(wc -c <"$tmp/product/Setup.exe")
    # One byte in the code, one in the headers' time stamp field that the
    # digest covers, one in the signature itself.
    for offset in $((size / 3)) 136 $((size - 200)); do
        cp "$tmp/product/Setup.exe" "$tmp/changed.exe"
        byte=$(od -An -tu1 -j"$offset" -N1 "$tmp/changed.exe" | tr -d ' ')
        printf '%b' "\\0$(printf '%03o' $((byte ^ 1)))" |
            dd of="$tmp/changed.exe" bs=1 seek="$offset" conv=notrunc 2>/dev/null
        cmp -s "$tmp/changed.exe" "$tmp/product/Setup.exe" && fail "byte $offset did not change"
        verify "$tmp/changed.exe" "$pki/ca.pem" && fail "verifies with byte $offset changed"
    done
    return 0
}

case_refusals_leave_the_program_unchanged() {
    mkdir -p "$tmp/refused" && cp "$product" "$tmp/refused/Setup.exe"
    printf 'not the password\n' >"$tmp/wrong-password"
    run_sign --cert "$pki/chain.pem" --key "$pki/leaf.key" --password-file "$tmp/wrong-password" \
        "$tmp/refused/Setup.exe"
    [ $sign_status -ne 0 ] || fail "a wrong password signed"
    run_sign --cert "$pki/chain.pem" --key "$pki/leaf.key" --password-file "$pki/password.txt" \
        --ca "$pki/other-ca.pem" "$tmp/refused/Setup.exe"
    [ $sign_status -ne 0 ] || fail "a signature that does not verify was kept"
    grep -q "does not verify" "$tmp/sign.out" || fail "no reason given: $(cat "$tmp/sign.out")"
    # A port held bound and never listened on: nothing answers there.
    python3 "$here/timestamp_server.py" --closed "$tmp/closed-url" 2>"$tmp/closed.log" &
    closed=$!
    gui_wait 30 test -s "$tmp/closed-url" || fail "no closed port: $(cat "$tmp/closed.log")"
    run_sign --cert "$pki/chain.pem" --key "$pki/leaf.key" --password-file "$pki/password.txt" \
        --timestamp "$(cat "$tmp/closed-url")" "$tmp/refused/Setup.exe"
    kill $closed 2>/dev/null
    wait $closed 2>/dev/null
    [ $sign_status -ne 0 ] || fail "signed without the time stamp asked for"
    run_sign --cert "$pki/chain.pem" --key "$pki/leaf.key" --password x "$tmp/refused/Setup.exe"
    [ $sign_status -eq 2 ] || fail "took a password on the command line"
    run_sign --key "$pki/leaf.key" "$tmp/refused/Setup.exe"
    [ $sign_status -eq 2 ] || fail "signed with a key but no certificate"
    cmp -s "$tmp/refused/Setup.exe" "$product" || fail "a refused signing changed the program"
    nothing_left_behind "$tmp/refused"
}

case_the_password_shows_nowhere() {
    [ -s "$tmp/command-lines" ] || fail "osslsigncode was never run"
    grep -F -q -e "$password" "$tmp/command-lines" && fail "the password was on osslsigncode's command line"
    grep -F -q -e "$password" "$tmp/all-sign-output" && fail "sign.sh printed the password"
    grep -F -q -e "not the password" "$tmp/all-sign-output" && fail "sign.sh printed a wrong password"
    return 0
}

# package DIR SETUP_EXE: a package that is clean but for its Setup.exe.
package() {
    mkdir -p "$1/Demo"
    cp "$2" "$1/Setup.exe"
    cp "$demo" "$1/Demo/Demo.exe"
    printf 'Demo\r\nDemo\r\nC:\\Program Files\\Demo\\\r\n1\r\nDemo.exe\r\n' >"$1/Setup.ini"
}
# Setup.ini is signed after it is sealed, with the program's own key; the
# signature verifies over its bytes with openssl, apart from sign.sh.
case_manifest_sealed_then_signed() {
    package "$tmp/pkg-manifest" "$product"
    run_sign --cert "$pki/chain.pem" --key "$pki/leaf.key" --password-file "$pki/password.txt" --ca "$pki/ca.pem" \
        --manifest "$tmp/pkg-manifest/Setup.ini"
    [ $sign_status -ne 0 ] || fail "an unsealed Setup.ini was signed"
    grep -q "setupcheck --seal" "$tmp/sign.out" || fail "no advice to seal first: $(cat "$tmp/sign.out")"
    [ -e "$tmp/pkg-manifest/Setup.ini.p7s" ] && fail "a refused signing wrote Setup.ini.p7s"
    "$setupcheck" --seal "$tmp/pkg-manifest" >/dev/null || fail "setupcheck --seal failed"
    run_sign --pkcs12 "$pki/leaf.p12" --password-file "$pki/password.txt" --ca "$pki/ca.pem" \
        --manifest "$tmp/pkg-manifest/Setup.ini"
    [ $sign_status -eq 0 ] || fail "sign.sh --manifest failed: $(cat "$tmp/sign.out")"
    openssl cms -verify -binary -purpose any -inform DER -in "$tmp/pkg-manifest/Setup.ini.p7s" \
        -content "$tmp/pkg-manifest/Setup.ini" -CAfile "$pki/ca.pem" -out /dev/null 2>"$tmp/verify.out" ||
        fail "Setup.ini.p7s does not verify: $(cat "$tmp/verify.out")"
    printf ' ' >>"$tmp/pkg-manifest/Setup.ini"
    openssl cms -verify -binary -purpose any -inform DER -in "$tmp/pkg-manifest/Setup.ini.p7s" \
        -content "$tmp/pkg-manifest/Setup.ini" -CAfile "$pki/ca.pem" -out /dev/null 2>/dev/null &&
        fail "Setup.ini.p7s verifies over a changed Setup.ini"
    [ -z "$(ls -A "$tmp/scratch")" ] || fail "sign.sh left files in TMPDIR: $(ls -A "$tmp/scratch")"
    [ -z "$(find "$tmp/pkg-manifest" -name '.sign.*')" ] || fail "sign.sh left its work folder"
}
case_setupcheck_tells_signed_from_unsigned() {
    [ -f "$tmp/product/Setup.exe" ] || fail "no signed product (its case failed)"
    package "$tmp/pkg-signed" "$tmp/product/Setup.exe"
    # Signed Setup.exe, unsigned Setup.ini: Setup.exe's refusal, as an error.
    out=$("$setupcheck" "$tmp/pkg-signed" 2>&1)
    [ $? -eq 2 ] || fail "a signed Setup.exe with an unsigned Setup.ini: no error: $out"
    case $out in *"Setup.ini is not signed by the program's publisher (Setup.ini.p7s is missing"*"[manifest-unsigned]"*) ;;
        *) fail "no refusal: $out" ;; esac
    "$setupcheck" --seal "$tmp/pkg-signed" >/dev/null || fail "setupcheck --seal failed"
    run_sign --cert "$pki/chain.pem" --key "$pki/leaf.key" --password-file "$pki/password.txt" --ca "$pki/ca.pem" \
        --manifest "$tmp/pkg-signed/Setup.ini"
    out=$("$setupcheck" "$tmp/pkg-signed" 2>&1) || fail "a signed Setup.exe and Setup.ini: exit status $?: $out"
    [ -z "$out" ] || fail "a signed Setup.exe and Setup.ini: $out"
    run_sign --cert "$pki/other.pem" --key "$pki/other.key" --ca "$pki/other.pem" --manifest "$tmp/pkg-signed/Setup.ini"
    [ $sign_status -eq 0 ] || fail "sign.sh with the other certificate failed: $(cat "$tmp/sign.out")"
    out=$("$setupcheck" "$tmp/pkg-signed" 2>&1)
    [ $? -eq 2 ] || fail "Setup.ini signed by another certificate: no error: $out"
    case $out in *"(it is signed with another certificate)"*"[manifest-other-signer]"*) ;; *) fail "no refusal: $out" ;; esac
    package "$tmp/pkg-unsigned" "$product"
    out=$("$setupcheck" --warnings-as-errors "$tmp/pkg-unsigned" 2>&1)
    [ $? -eq 1 ] || fail "an unsigned Setup.exe: not warnings only: $out"
    case $out in *"Setup.exe: warning: Setup.exe carries no signature"*) ;; *) fail "no warning: $out" ;; esac
    package "$tmp/pkg-twin" "$tmp/twin/Setup.exe"
    out=$("$setupcheck" "$tmp/pkg-twin" 2>&1)
    [ $? -eq 2 ] || fail "the signed 64-bit twin as Setup.exe: no error: $out"
    return 0
}

# Both run-from-swap marks, set after the link, are in the header that the
# signature covers: the built and the signed product carry them.
case_product_runs_from_swap() {
    [ -f "$tmp/product/Setup.exe" ] || fail "no signed product (its case failed)"
    for program in "$product" "$tmp/product/Setup.exe"; do
        header=$(objdump -p "$program") || fail "objdump cannot read $program"
        for mark in "copy to swap file if on removable media" "copy to swap file if on network media"; do
            case $header in *"$mark"*) ;; *) fail "$program: no \"$mark\" in its characteristics" ;; esac
        done
    done
}

# The signed twin under Wine: it installs a sealed package whose Setup.ini
# was signed with its own certificate, and refuses the others at load.
case_signed_twin_installs_only_a_manifest_signed_by_its_publisher() {
    [ -f "$tmp/twin/Setup.exe" ] || fail "no signed twin (its case failed)"
    (cd "$tmp" && SEAL="$setupcheck --seal" \
        SIGN_SAME="sh $sign --pkcs12 $pki/leaf.p12 --password-file $pki/password.txt --ca $pki/ca.pem" \
        SIGN_OTHER="sh $sign --cert $pki/other.pem --key $pki/other.key --ca $pki/other.pem" \
        sh "$root/scripts/with-wine-prefix.sh" sh "$root/tests/e2e/signed_manifest_test.sh" \
        "$tmp/twin/Setup.exe" "$probe" "$demo") || fail "the signed twin failed"
}

run_case product_with_pem_key_and_password_from_environment
run_case twin_with_pkcs12_and_password_file
run_case time_stamp_from_an_rfc3161_server
run_case a_changed_byte_fails_verification
run_case refusals_leave_the_program_unchanged
run_case the_password_shows_nowhere
run_case manifest_sealed_then_signed
run_case setupcheck_tells_signed_from_unsigned
run_case product_runs_from_swap
run_case signed_twin_installs_only_a_manifest_signed_by_its_publisher

if [ $failures -ne 0 ]; then
    echo "signing test: $passed passed, $failures failed"
    exit 1
fi
echo "signing test: all $passed cases passed"
