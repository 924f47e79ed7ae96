#!/usr/bin/env bash
# fresh-debian.sh SUITE [COMMAND...]: runs ./test.sh (or COMMAND) on a clean clone of this repository's
# HEAD inside a fresh minimal Debian root of SUITE (bookworm, trixie...), made with debootstrap from the
# mirror this machine's apt uses. The root lives in a temporary folder and is removed afterwards, with
# every mount undone, however the run ends. The command starts as a container's or a build daemon's
# does: with no LANG and no LC_*. Needs root; started by a user, it runs itself through sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

# debootstrap, the mounts and chroot need root: a user's run asks sudo for it.
if [ "$(id -u)" -ne 0 ]; then
    exec sudo -- "$PWD/scripts/fresh-debian.sh" "$@"
fi

if [ $# -lt 1 ] || [[ $1 == -* ]]; then
    echo "usage: $0 SUITE [COMMAND...]   (for example: $0 trixie)" >&2
    exit 2
fi
suite=$1
shift
command=("$@")
[ ${#command[@]} -gt 0 ] || command=(./test.sh)

# The first Debian archive among apt's sources, deb822 or one-line, leaving out the security archive.
debian_mirror() {
    local file
    for file in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        case $file in
            *.sources) awk 'tolower($1) == "uris:" { for (i = 2; i <= NF; i++) print $i }' "$file" ;;
            *) awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; break } }' "$file" ;;
        esac
    done | grep -E '/debian/?$' | grep -v -- '-security' | head -n 1
}
mirror=$(debian_mirror)
if [ -z "$mirror" ]; then
    echo "$0: no Debian mirror found in apt's sources" >&2
    exit 1
fi

krevel_install_packages debootstrap git

work=$(mktemp -d "${TMPDIR:-/tmp}/krevel-$suite.XXXXXX")
root=$work/root
mounts=()

# Ends what still runs inside the root, undoes the mounts in reverse order and removes the folder;
# should a mount refuse to go, the folder stays rather than be removed through it.
# It runs under set -e, so that nothing in it may fail: a process of the root may end between the
# look and the kill.
cleanup() {
    local status=$? pid i
    trap - EXIT INT TERM HUP
    set +e
    for pid in /proc/[0-9]*; do
        if [ "$(readlink "$pid/root" 2>/dev/null)" = "$root" ]; then
            kill -KILL "${pid#/proc/}" 2>/dev/null || true
        fi
    done
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount "${mounts[i]}" 2>/dev/null || umount --lazy "${mounts[i]}" || true
    done
    # grep reads all of it: with pipefail, -q could end findmnt by SIGPIPE and hide a mount.
    if findmnt -rn -o TARGET | grep -F -- "$root" >/dev/null; then
        echo "$0: mounts under $root remain; leaving $work in place" >&2
    else
        rm -rf --one-file-system -- "$work"
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

mount_in_root() { # TYPE SOURCE TARGET [options]
    mkdir -p "$root/$3"
    mount -t "$1" "$2" "$root/$3" ${4:+-o "$4"}
    mounts+=("$root/$3")
}

echo "== Debian $suite from $mirror into $root"
started=$SECONDS
# A suite newer than this machine's debootstrap (the next testing) is laid out as unstable is.
script=()
if [ ! -e "/usr/share/debootstrap/scripts/$suite" ]; then
    echo "== this debootstrap does not know $suite; making it as unstable is made"
    script=(/usr/share/debootstrap/scripts/sid)
fi
debootstrap --variant=minbase "$suite" "$root" "$mirror" "${script[@]}" >"$work/debootstrap.log" 2>&1 || {
    tail -n 30 "$work/debootstrap.log" >&2
    exit 1
}
# debootstrap made the device nodes; only the kernel's file systems and a pty and shm are mounted.
mount_in_root proc proc proc
mount_in_root sysfs sysfs sys
mount_in_root devpts devpts dev/pts newinstance,ptmxmode=0666
mount_in_root tmpfs tmpfs dev/shm mode=1777
cp /etc/resolv.conf "$root/etc/resolv.conf"
# A mirror's frozen copy of a suite keeps a Release file past its Valid-Until date, which apt refuses;
# that is the mirror's property, so it is asked of the mirror here and allowed in this root alone.
updated=$(chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin apt-get update 2>&1 || true)
if grep -q -E '^E: Release file for .* is expired' <<<"$updated"; then
    echo "== the mirror's $suite is past its Valid-Until date; this root's apt accepts that"
    echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/90krevel-frozen-mirror"
fi

git clone --quiet --no-local . "$root/src/krevel"
echo "== ${command[*]} in a clean clone ($((SECONDS - started)) s so far)"
# In the background, so that a signal to this script is acted on at once rather than when the
# command ends; stdin is passed on explicitly, since a background command would get /dev/null.
exec 3<&0
chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" ${CI:+CI="$CI"} \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c 'cd /src/krevel && exec "$@"' _ "${command[@]}" <&3 &
status=0
wait $! || status=$?
echo "== Debian $suite: exit $status after $((SECONDS - started)) s"
exit "$status"
