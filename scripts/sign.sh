#!/bin/sh
# Signs a Windows program with Authenticode (SHA-256 digests) through
# osslsigncode, with the packager's own certificate, then verifies the result;
# with --manifest, also signs the package's Setup.ini with the same key.
#   scripts/sign.sh [OPTIONS] IN.exe [OUT.exe]
#   scripts/sign.sh [OPTIONS] --manifest Setup.ini      the manifest only
#     --manifest FILE         also sign FILE (the package's Setup.ini, sealed
#                             first with setupcheck --seal) with a detached
#                             PKCS#7 (CMS) signature, FILE.p7s, through
#                             openssl cms; a signed Setup.exe loads only a
#                             Setup.ini signed by its own certificate
#     --cert FILE --key FILE  the certificate (with its chain, PEM) and its private key (PEM)
#     --pkcs12 FILE           or both in one PKCS#12 file (.p12, .pfx)
#     --password-file FILE    the key's password: the file's first line; else the
#                             environment variable SIGN_PASSWORD, when set
#     --timestamp URL         an RFC 3161 time-stamp server: the signature then
#                             stays valid after the certificate expires
#     --ca FILE               the CA certificates to verify the signature against
#                             (default: the system's, /etc/ssl/certs/ca-certificates.crt)
#     --tsa-ca FILE           likewise for the time stamp (default: the system's)
#     --name TEXT --url URL   the program's description and web page in the signature
# Every option can also come from the environment (SIGN_CERT, SIGN_KEY,
# SIGN_PKCS12, SIGN_PASSWORD_FILE, SIGN_TIMESTAMP_URL, SIGN_CA, SIGN_TSA_CA,
# SIGN_NAME, SIGN_URL, SIGN_MANIFEST), which is how `make sign` passes them. Without OUT the program is
# signed in place. OUT (or IN) is replaced only by a file that verified.
#
# The password never appears on a command line, in the output or in a file of
# ours: a password file goes to osslsigncode by name, and SIGN_PASSWORD through
# a pipe, after it has been taken out of the environment.
set -eu

usage() { # usage STATUS: the comment above, on stdout for --help
    text=$(awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0")
    if [ "$1" -eq 0 ]; then echo "$text"; else echo "$text" >&2; fi
    exit "$1"
}
die() {
    echo "sign: $*" >&2
    exit 2
}

cert=${SIGN_CERT-} key=${SIGN_KEY-} pkcs12=${SIGN_PKCS12-} password_file=${SIGN_PASSWORD_FILE-}
timestamp=${SIGN_TIMESTAMP_URL-} ca=${SIGN_CA-} tsa_ca=${SIGN_TSA_CA-} name=${SIGN_NAME-} url=${SIGN_URL-}
manifest=${SIGN_MANIFEST-}
in="" out=""
while [ $# -gt 0 ]; do
    case $1 in
        --cert | --key | --pkcs12 | --password-file | --timestamp | --ca | --tsa-ca | --name | --url | --manifest)
            [ $# -ge 2 ] || die "$1 needs a value"
            case $1 in
                --cert) cert=$2 ;;
                --key) key=$2 ;;
                --pkcs12) pkcs12=$2 ;;
                --password-file) password_file=$2 ;;
                --timestamp) timestamp=$2 ;;
                --ca) ca=$2 ;;
                --tsa-ca) tsa_ca=$2 ;;
                --name) name=$2 ;;
                --url) url=$2 ;;
                --manifest) manifest=$2 ;;
            esac
            shift 2
            ;;
        -h | --help) usage 0 ;;
        --password | --pass) die "$1: a password is not taken on the command line; use --password-file or SIGN_PASSWORD" ;;
        -*) die "unknown option $1" ;;
        *)
            if [ -z "$in" ]; then
                in=$1
            elif [ -z "$out" ]; then
                out=$1
            else
                die "one program to sign, and at most one output"
            fi
            shift
            ;;
    esac
done

# The password from the environment, kept in this shell only: osslsigncode and
# every other program started here run without it.
have_password=no
if [ -z "$password_file" ] && [ "${SIGN_PASSWORD+set}" = set ]; then
    password=$SIGN_PASSWORD
    have_password=yes
fi
unset SIGN_PASSWORD

[ -n "$in" ] || [ -n "$manifest" ] || usage 2
if [ -n "$manifest" ]; then
    [ -f "$manifest" ] || die "no file $manifest"
    # The signature covers the seal: a manifest signed unsealed would let a
    # changed file through, and sealing it afterwards breaks the signature.
    tr -d '\r' <"$manifest" | grep -qx '\[Files\]' ||
        die "$manifest has no seal: run setupcheck --seal on its package first, then sign"
    command -v openssl >/dev/null 2>&1 || die "openssl is missing (scripts/install-deps.sh installs it)"
fi
[ -n "$out" ] || out=$in
[ -z "$in" ] || command -v osslsigncode >/dev/null 2>&1 ||
    die "osslsigncode is missing (scripts/install-deps.sh installs it)"
[ -z "$in" ] || [ -f "$in" ] || die "no file $in"
if [ -n "$pkcs12" ]; then
    [ -z "$cert$key" ] || die "give --pkcs12 or --cert and --key, not both"
    set -- -pkcs12 "$pkcs12"
elif [ -n "$cert" ] && [ -n "$key" ]; then
    set -- -certs "$cert" -key "$key"
else
    die "no certificate: give --cert and --key, or --pkcs12"
fi
for file in "$pkcs12" "$cert" "$key" "$password_file" "$ca" "$tsa_ca"; do
    [ -z "$file" ] || [ -r "$file" ] || die "cannot read $file"
done
[ -z "$password_file" ] || set -- "$@" -readpass "$password_file"
[ "$have_password" = no ] || set -- "$@" -readpass /dev/stdin
[ -z "$timestamp" ] || set -- "$@" -ts "$timestamp"
[ -z "$name" ] || set -- "$@" -n "$name"
[ -z "$url" ] || set -- "$@" -i "$url"

# The signed file is made beside OUT and moved over it once verified.
work=$(mktemp -d "$(dirname "${out:-$manifest}")/.sign.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
signed="$work/$(basename "${out:-x}")"

# sign_manifest: Setup.ini's detached CMS signature, with the key and the
# certificate that sign the program (the first certificate of --cert or of
# the PKCS#12 file), verified over the file before it takes FILE.p7s. No
# signed attributes: the signature is over the file's bytes alone.
sign_manifest() {
    umask 077
    if [ -n "$pkcs12" ]; then
        # The key out of the PKCS#12 file, unencrypted, only in the work
        # folder that is removed on every way out.
        if [ -n "$password_file" ]; then set -- -passin "file:$password_file"
        elif [ "$have_password" = yes ]; then set -- -passin stdin
        else set -- -passin pass:; fi
        printf '%s\n' "${password-}" | openssl pkcs12 -in "$pkcs12" "$@" -nodes -nocerts -out "$work/key.pem" \
            >"$work/log" 2>&1 || { cat "$work/log" >&2; die "cannot read the key of $pkcs12"; }
        printf '%s\n' "${password-}" | openssl pkcs12 -in "$pkcs12" "$@" -nokeys -clcerts -out "$work/cert.pem" \
            >"$work/log" 2>&1 || { cat "$work/log" >&2; die "cannot read the certificate of $pkcs12"; }
        set -- -signer "$work/cert.pem" -inkey "$work/key.pem"
    else
        set -- -signer "$cert" -inkey "$key"
        if [ -n "$password_file" ]; then set -- "$@" -passin "file:$password_file"
        elif [ "$have_password" = yes ]; then set -- "$@" -passin stdin; fi
    fi
    printf '%s\n' "${password-}" | openssl cms -sign -binary -noattr -md sha256 -nosmimecap "$@" \
        -in "$manifest" -outform DER -out "$work/manifest.p7s" >"$work/log" 2>&1 ||
        { cat "$work/log" >&2; die "signing $manifest failed"; }
    rm -f "$work/key.pem"
    set -- -CAfile "${ca:-/etc/ssl/certs/ca-certificates.crt}"
    if ! openssl cms -verify -binary -purpose any -inform DER -in "$work/manifest.p7s" -content "$manifest" \
        "$@" -out /dev/null >"$work/log" 2>&1; then
        cat "$work/log" >&2
        die "the signature of $manifest does not verify; nothing written"
    fi
    mv -f "$work/manifest.p7s" "$manifest.p7s"
    echo "sign: $manifest.p7s signs $manifest (SHA-256 $(sha256sum <"$manifest" | cut -d' ' -f1))"
}
if [ -n "$manifest" ]; then
    sign_manifest
    [ -n "$in" ] || exit 0
fi

sign() {
    if [ "$have_password" = yes ]; then
        printf '%s\n' "$password" | osslsigncode sign "$@"
    else
        osslsigncode sign "$@" </dev/null
    fi
}
if ! sign "$@" -h sha256 -in "$in" -out "$signed" >"$work/log" 2>&1; then
    cat "$work/log" >&2
    die "signing $in failed"
fi

set --
[ -z "$ca" ] || set -- -CAfile "$ca"
[ -z "$tsa_ca" ] || set -- "$@" -TSA-CAfile "$tsa_ca"
if ! osslsigncode verify "$@" -in "$signed" >"$work/log" 2>&1; then
    cat "$work/log" >&2
    die "the signed $in does not verify; $out is unchanged"
fi
chmod --reference="$in" "$signed" 2>/dev/null || true
# osslsigncode accepts a signature whose time stamp it cannot verify; one
# asked for must verify too.
if [ -n "$timestamp" ] && ! grep -q "Timestamp Server Signature verification: ok" "$work/log"; then
    cat "$work/log" >&2
    die "the time stamp from $timestamp does not verify (its CA: --tsa-ca); $out is unchanged"
fi
signer=$(sed -n 's/^[[:space:]]*Subject: //p' "$work/log" | head -n 1)
mv -f "$signed" "$out"
echo "sign: $out signed by ${signer:-?} and verified; SHA-256 $(sha256sum <"$out" | cut -d' ' -f1)"
