#!/bin/sh
# Boots the test VM (made by build-image.sh) under qemu's software emulation,
# runs one command script in it and brings back what it wrote.
#   scripts/vm/boot.sh IMAGE_DIR IN_DIR COMMANDS OUT_DIR
# IN_DIR is copied into the VM as /io/in, the current folder of COMMANDS (a
# POSIX sh script); what it writes to /io/out comes back into OUT_DIR, with the
# serial console's log (serial.log) and its output (run.log). The console is
# shown as the run goes. Exits with the script's status; 3 when the VM did not
# come up or did not finish, 124 when it ran past VM_TIMEOUT seconds.
# Env: VM_TIMEOUT (default 1800), VM_MEM (MiB, 3072), VM_SMP (2),
#      VM_WRITABLE=1 keeps what the VM writes to its root disk (image building).
set -eu
image=$1 in=$2 commands=$3 out=$4
timeout=${VM_TIMEOUT:-1800}

for f in vmlinuz initrd.img root.img; do
    [ -f "$image/$f" ] || { echo "boot: $image/$f is missing (scripts/vm/build-image.sh makes it)" >&2; exit 3; }
done
for tool in qemu-system-x86_64 mkfs.ext4 debugfs timeout; do
    command -v "$tool" >/dev/null || { echo "boot: $tool is missing: run 'make deps'" >&2; exit 3; }
done

rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/setup-vm.XXXXXX")
qemu_pid=""
tail_pid=""
cleanup() {
    [ -n "$qemu_pid" ] && kill "$qemu_pid" 2>/dev/null
    [ -n "$tail_pid" ] && kill "$tail_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The I/O disk: an ext4 image of IN_DIR with room for the results, read back
# with debugfs so that nothing is mounted on the host.
mkdir -p "$work/io/in" "$work/io/out"
cp -a "$in"/. "$work/io/in/"
cp "$commands" "$work/io/in/commands.sh"
in_mb=$(du -sm "$work/io" | cut -f1)
: >"$work/io.img"
mkfs.ext4 -q -F -L io -E root_owner=0:0 -d "$work/io" "$work/io.img" "$((in_mb * 2 + 2048))M"
rm -rf "$work/io"

snapshot=on
[ "${VM_WRITABLE:-}" = 1 ] && snapshot=off
serial="$out/serial.log"
: >"$serial"
started=$(date +%s)
# -cpu max turns on SMAP, under which every 32-bit Wine process crashes the
# guest kernel in qemu 7.2; hence -smap.
timeout -k 10 "$timeout" qemu-system-x86_64 \
    -accel tcg,thread=multi -cpu max,-smap -smp "${VM_SMP:-2}" -m "${VM_MEM:-3072}" \
    -kernel "$image/vmlinuz" -initrd "$image/initrd.img" \
    -append "root=/dev/vda rootfstype=ext4 rw init=/sbin/vm-init console=ttyS0 panic=1 quiet loglevel=3 fsck.mode=skip" \
    -drive file="$image/root.img",if=virtio,format=raw,snapshot=$snapshot \
    -drive file="$work/io.img",if=virtio,format=raw \
    -nic none -display none -monitor none -serial file:"$serial" -no-reboot &
qemu_pid=$!
tail -n +1 -f --pid="$qemu_pid" "$serial" | sed -u 's/\r$//' &
tail_pid=$!
set +e
wait "$qemu_pid"
qemu_status=$?
set -e
qemu_pid=""
wait "$tail_pid" 2>/dev/null || true
tail_pid=""
seconds=$(($(date +%s) - started))

debugfs -R "rdump /out $work" "$work/io.img" >/dev/null 2>&1 || true
[ -d "$work/out" ] && cp -a "$work/out"/. "$out/"

serial_tail() {
    echo "---- last lines of the VM's serial console ($serial)"
    tail -n 40 "$serial"
    echo "----"
}
if [ "$qemu_status" -eq 124 ] || [ "$qemu_status" -eq 137 ]; then
    echo "boot: the VM was ended after ${seconds} s (VM_TIMEOUT=$timeout)"
    serial_tail
    exit 124
fi
if [ ! -f "$out/rc.txt" ]; then
    echo "boot: the VM did not come up or did not finish its commands (qemu exit $qemu_status, ${seconds} s)"
    serial_tail
    exit 3
fi
echo "boot: VM ran ${seconds} s"
exit "$(cat "$out/rc.txt")"
