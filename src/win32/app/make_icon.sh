#!/bin/sh
# Draws the program icon (32 x 32 and 16 x 16, 32-bit colour with alpha) with
# ImageMagick and writes setup.ico beside this script. The icon is committed;
# run this again only to change it.
#   sh src/win32/app/make_icon.sh
set -eu
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A night-blue tile, a red firework over it and a black skyline at its foot.
draw() {
    size=$1 out=$2
    s=$(( size - 1 ))
    r=$(( size / 6 ))
    cx=$(( size / 2 )) cy=$(( size * 2 / 5 ))
    ray=$(( size * 3 / 10 ))
    rays=""
    for step in 0 1 2 3 4 5 6 7 8 9 10 11; do
        # 12 rays: end points from a fixed table of cos/sin times 100.
        set -- 100:0 87:50 50:87 0:100 -50:87 -87:50 -100:0 -87:-50 -50:-87 0:-100 50:-87 87:-50
        shift "$step"
        c=${1%%:*} n=${1##*:}
        x=$(( cx + c * ray / 100 )) y=$(( cy + n * ray / 100 ))
        rays="$rays line $cx,$cy $x,$y"
    done
    base=$(( size * 3 / 4 ))
    unit=$(( size / 8 ))
    convert -size "${size}x${size}" xc:none \
        -fill '#0a1030' -draw "roundrectangle 0,0 $s,$s $r,$r" \
        -stroke '#ff3020' -strokewidth 1 -draw "$rays" \
        -stroke none -fill '#ffd0b0' -draw "circle $cx,$cy $(( cx + 1 )),$cy" \
        -fill '#000000' \
        -draw "rectangle $(( unit / 2 )),$(( base - unit )) $(( unit * 2 )),$s" \
        -draw "rectangle $(( unit * 2 )),$(( base - unit * 2 )) $(( unit * 3 )),$s" \
        -draw "rectangle $(( unit * 3 )),$(( base )) $(( unit * 5 )),$s" \
        -draw "rectangle $(( unit * 5 )),$(( base - unit * 3 / 2 )) $(( unit * 6 )),$s" \
        -draw "rectangle $(( unit * 6 )),$(( base - unit / 2 )) $(( size - unit / 2 - 1 )),$s" \
        -fill '#ffc860' \
        -draw "point $(( unit * 2 + unit / 2 )),$(( base - unit ))" \
        -draw "point $(( unit * 4 )),$(( base + unit / 2 ))" \
        -draw "point $(( unit * 6 + unit / 2 )),$(( base + 1 ))" \
        "PNG32:$out"
}

draw 32 "$tmp/icon32.png"
draw 16 "$tmp/icon16.png"
# BMP-style entries (not PNG) so that every Windows version reads them.
convert "$tmp/icon32.png" "$tmp/icon16.png" -define icon:format=bmp "$here/setup.ico"
echo "wrote $here/setup.ico"
