#!/bin/sh
# Signs a Windows program with Authenticode (SHA-256 digests) through
# osslsigncode, with the packager's own certificate, then verifies the result.
#   scripts/sign.sh [OPTIONS] IN.exe [OUT.exe]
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
# SIGN_NAME, SIGN_URL), which is how `make sign` passes them. Without OUT the program is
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
in="" out=""
while [ $# -gt 0 ]; do
    case $1 in
        --cert | --key | --pkcs12 | --password-file | --timestamp | --ca | --tsa-ca | --name | --url)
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

[ -n "$in" ] || usage 2
[ -n "$out" ] || out=$in
command -v osslsigncode >/dev/null 2>&1 || die "osslsigncode is missing (scripts/install-deps.sh installs it)"
[ -f "$in" ] || die "no file $in"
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
work=$(mktemp -d "$(dirname "$out")/.sign.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
signed="$work/$(basename "$out")"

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
