#!/bin/sh
# Makes the test VM: a small Debian bookworm amd64 system (Debian's kernel runs
# 32-bit programs) with 32-bit Wine, Xvfb and the same fonts and tools as the
# host's Wine tier, and a Wine prefix made once in it. The recipe only:
# scripts/vm/image.sh decides when an image must be made and where it is kept.
#   scripts/vm/build-image.sh DIR KEY
# DIR gets vmlinuz, initrd.img, root.img (a sparse raw ext4 disk) and key (KEY,
# written last, so that a DIR holding it is whole).
# Needs on the host: mmdebstrap, e2fsprogs, qemu-system-x86 (make deps).
# VM_IMAGE_TIMEOUT (default 1800 s) bounds each of its two long steps.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=$1 key=$2

for tool in mmdebstrap mkfs.ext4 qemu-system-x86_64; do
    command -v "$tool" >/dev/null || { echo "build-image: $tool is missing: run 'make deps'" >&2; exit 1; }
done

started=$(date +%s)
echo "build-image: making the VM image in $out (a few minutes, downloads included)"
new="$out.new"
rm -rf "$new"
mkdir -p "$new"
trap 'rm -rf "$new"' EXIT
trap 'exit 130' INT TERM

# The host's own package sources serve the VM's system too.
sources=$(ls /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null | head -n 1)
[ -n "$sources" ] || { echo "build-image: no apt sources on this machine" >&2; exit 1; }

# The packages are listed in scripts/vm/packages.
packages=$(grep -v '^#' "$here/packages")

# The initramfs needs only the virtio disk and ext4.
modules_hook='mkdir -p "$1/etc/initramfs-tools/conf.d"
echo MODULES=list >"$1/etc/initramfs-tools/conf.d/vm.conf"
printf "virtio_pci\nvirtio_blk\next4\ncrc32c_generic\n" >"$1/etc/initramfs-tools/modules"'

# Bounded like every wait here: a stalled download ends the build.
if ! timeout -k 10 "${VM_IMAGE_TIMEOUT:-1800}" mmdebstrap --variant=apt --architectures=amd64,i386 \
    --aptopt='APT::Install-Recommends "false"' \
    --dpkgopt='path-exclude=/usr/share/doc/*' \
    --dpkgopt='path-exclude=/usr/share/man/*' \
    --dpkgopt='path-exclude=/usr/share/locale/*' \
    --essential-hook="$modules_hook" \
    --include="$(echo $packages | tr ' ' ,)" \
    --customize-hook='rm -rf "$1"/var/cache/apt/archives/*.deb "$1"/var/lib/apt/lists/*' \
    bookworm "$new/rootfs" "$sources" >"$new/mmdebstrap.log" 2>&1; then
    echo "build-image: mmdebstrap failed; the end of its log:" >&2
    tail -n 30 "$new/mmdebstrap.log" >&2
    exit 1
fi
for f in $(. "$here/vm.env" && echo "$WINE $WINESERVER"); do
    [ -x "$new/rootfs$f" ] || { echo "build-image: $f is missing in the VM's system" >&2; exit 1; }
done

install -m 0755 "$here/vm-init" "$new/rootfs/sbin/vm-init"
install -m 0644 "$here/vm.env" "$new/rootfs/etc/vm.env"
cp -L "$new/rootfs/vmlinuz" "$new/vmlinuz"
cp -L "$new/rootfs/initrd.img" "$new/initrd.img"

# Room for the Wine prefix made below and for the test runs' own prefixes.
used_mb=$(du -sm "$new/rootfs" | cut -f1)
: >"$new/root.img"
mkfs.ext4 -q -F -L root -E root_owner=0:0 -d "$new/rootfs" "$new/root.img" "$((used_mb * 14 / 10 + 2048))M"
rm -rf "$new/rootfs"
system_done=$(date +%s)

# The Wine prefix every test run copies, made once by the same script that
# makes the host's prefixes.
mkdir -p "$new/prefix-in"
cp "$root/scripts/with-wine-prefix.sh" "$new/prefix-in/"
cat >"$new/prefix-commands.sh" <<'COMMANDS'
. /etc/vm.env
template=$WINE_PREFIX_TEMPLATE
unset WINE_PREFIX_TEMPLATE
WINE_PREFIX_KEEP=$template sh ./with-wine-prefix.sh true && du -sh "$template"
COMMANDS
if ! VM_WRITABLE=1 VM_TIMEOUT=${VM_IMAGE_TIMEOUT:-1800} sh "$here/boot.sh" "$new" "$new/prefix-in" \
    "$new/prefix-commands.sh" "$new/prefix-out" >"$new/prefix.log" 2>&1; then
    echo "build-image: making the Wine prefix in the VM failed:" >&2
    tail -n 40 "$new/prefix.log" >&2
    exit 1
fi
rm -rf "$new/prefix-in" "$new/prefix-out" "$new/prefix-commands.sh"

echo "$key" >"$new/key"
rm -rf "$out"
mv "$new" "$out"
trap - EXIT
finished=$(date +%s)
echo "build-image: done in $((finished - started)) s (system $((system_done - started)) s," \
    "Wine prefix $((finished - system_done)) s); root.img uses $(du -sh "$out/root.img" | cut -f1)" \
    "of $(du -sh --apparent-size "$out/root.img" | cut -f1)"
