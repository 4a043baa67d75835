#!/bin/sh
# The test VM's image, made once and kept between runs on this machine. Prints
# the folder that holds it (vmlinuz, initrd.img, root.img), making it first with
# build-image.sh when no image of the current key is there.
#   scripts/vm/image.sh            the kept image for the current key
#   scripts/vm/image.sh --key      only prints the key
# The key is a checksum of everything that goes into the image: the scripts
# that make it and run in it, the package list, and the version of each listed
# package that this machine's package lists offer now (so an update seen by
# apt-get update makes a new image). Images live under SETUP_VM_CACHE (default
# ~/.cache/setup-exe/vm32), one folder per key; the two newest are kept. VM_IMAGE
# names a folder to use instead, made there when its key differs. One lock
# serialises runs that would make the same image.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

# Candidate versions as this machine's lists give them; an i386 package is
# looked up by its name alone (its amd64 sibling comes from the same source).
package_versions() {
    # shellcheck disable=SC2046
    LC_ALL=C apt-cache policy $(grep -v '^#' "$here/packages" | sed 's/:i386//g') 2>/dev/null |
        awk '/^[^ ]/ { name = $1 } /^  Candidate:/ { print name, $2 }'
}

key=$( (cat "$here/build-image.sh" "$here/boot.sh" "$here/vm-init" "$here/vm.env" "$here/packages" \
    "$root/scripts/with-wine-prefix.sh" && package_versions) | sha256sum | cut -c1-16)
if [ "${1:-}" = --key ]; then
    echo "$key"
    exit 0
fi

is_whole() { [ "$(cat "$1/key" 2>/dev/null)" = "$key" ] && [ -f "$1/vmlinuz" ] && [ -f "$1/initrd.img" ] && [ -f "$1/root.img" ]; }

if [ -n "${VM_IMAGE:-}" ]; then
    dir=$VM_IMAGE
    lock_dir=$(dirname "$dir")
else
    lock_dir=${SETUP_VM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/setup-exe/vm32}
    dir=$lock_dir/$key
fi
mkdir -p "$lock_dir"
(
    flock 9
    if ! is_whole "$dir"; then
        sh "$here/build-image.sh" "$dir" "$key" >&2
        if [ -z "${VM_IMAGE:-}" ]; then
            # Older keys' images, all but the newest other one.
            find "$lock_dir" -mindepth 1 -maxdepth 1 -type d ! -name "$key" ! -name '*.new' -printf '%T@ %p\n' |
                sort -rn | tail -n +2 | cut -d' ' -f2- | while IFS= read -r old; do rm -rf "$old"; done
        fi
    fi
) 9>"$lock_dir/.lock"
is_whole "$dir" || { echo "image: no whole image in $dir" >&2; exit 1; }
echo "$dir"
