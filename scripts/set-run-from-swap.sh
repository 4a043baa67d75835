#!/bin/sh
# Marks a Windows program file to be copied to the swap file and run from
# there when it lies on removable or network media (the COFF header's
# IMAGE_FILE_REMOVABLE_RUN_FROM_SWAP 0x0400 and IMAGE_FILE_NET_RUN_FROM_SWAP
# 0x0800): a USB stick pulled out, or a share that goes away, then no longer
# takes pages of the running program with it. GNU ld has no option for these
# bits, so the build sets them after the link, in place.
#   scripts/set-run-from-swap.sh PROGRAM.exe
# Only those two bytes change, and the optional header's checksum when the
# linker set one (it is computed again over the new bytes); the same input
# gives the same output, so the build stays reproducible. A signed file is
# refused: its signature would no longer match.
set -eu
[ $# -eq 1 ] || { echo "usage: set-run-from-swap.sh PROGRAM.exe" >&2; exit 2; }
file=$1
die() {
    echo "set-run-from-swap: $file: $*" >&2
    exit 1
}

# u16 / u32 OFFSET: the little-endian number at OFFSET.
u16() { od -An -v -tu2 -j"$1" -N2 "$file" | tr -d ' '; }
u32() { od -An -v -tu4 -j"$1" -N4 "$file" | tr -d ' '; }
# put OFFSET BYTES VALUE: writes VALUE little-endian over BYTES bytes.
put() {
    i=0 escapes=""
    while [ $i -lt "$2" ]; do
        escapes="$escapes\\$(printf '%03o' $((($3 >> (8 * i)) & 255)))"
        i=$((i + 1))
    done
    # shellcheck disable=SC2059
    printf "$escapes" | dd of="$file" bs=1 seek="$1" conv=notrunc 2>/dev/null
}

[ -f "$file" ] || die "no such file"
size=$(wc -c <"$file")
[ "$size" -ge 64 ] && [ "$(u16 0)" = 23117 ] || die "not a program file (no \"MZ\")" # "MZ"
pe=$(u32 60)
[ $((pe + 24 + 68)) -le "$size" ] && [ "$(u32 "$pe")" = 17744 ] || die "no PE header" # "PE\0\0"
coff=$((pe + 4))
optional=$((coff + 20))
case $(u16 "$optional") in
    267) directories=$((optional + 96)) ;;  # PE32
    523) directories=$((optional + 112)) ;; # PE32+
    *) die "an optional header of no known kind" ;;
esac
[ $((directories + 40)) -gt "$size" ] || [ "$(u32 $((directories + 36)))" = 0 ] ||
    die "it is signed already: set the flags before signing"

characteristics=$(u16 $((coff + 18)))
put $((coff + 18)) 2 $((characteristics | 0x0C00))

checksum_at=$((optional + 64))
if [ "$(u32 $checksum_at)" != 0 ]; then
    # The PE checksum: the file as 16-bit words (a last odd byte padded with
    # zero), the checksum field itself read as zero, added with the carries
    # folded back in, plus the file's length.
    put $checksum_at 4 0
    # (od pads a last odd byte with zero itself.)
    sum=$(od -An -v -tu2 "$file" | awk '
        { for (i = 1; i <= NF; i++) { s += $i; s = (s % 65536) + int(s / 65536) } }
        END { printf "%d\n", s }')
    put $checksum_at 4 $((sum + size))
fi
