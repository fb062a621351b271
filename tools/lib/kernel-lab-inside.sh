#!/bin/bash
# Runs inside the kernel lab's virtual machine (see tools/check-kernel-lab): mounts each file
# system through the VM's own kernel, runs the tests there with TMPDIR inside the mount, and
# checks the system calls a rename takes. Prints one line per file system, its name first.
# The file systems are checked side by side, each suite a process of its own: under TCG each
# of the VM's CPUs is a thread of the host's. The servers it starts end with the VM.
# Usage: kernel-lab-inside.sh TESTS TOOL FILTER
set -uo pipefail
. "$(dirname "$0")/filesystem-tests.sh"
tests=$1 tool=$2 filter=$3
lab=/run/lab
mkdir -p "$lab"

ip link set lo up
echo "kernel lab: Linux $(uname -r), Samba $(smbd --version | sed "s/^Version //")"
for m in loop vfat exfat ntfs3 nfs nfsd cifs; do modprobe "$m" || echo "lab: cannot load $m" >&2; done

# The calls that renamed 01.in in a one-case run, as strace shows them, from the first that
# renames: the run's look at case 1 comes before them.
rename_way() { # folder
    local d
    d=$(mktemp -d -p "$1") || return 1
    echo in >"$d/01.in"
    echo ans >"$d/01.ans"
    (cd "$d" && echo 1 | strace -f -qq -e trace=renameat2,link,unlink,rename,lstat,newfstatat \
        -o "$d.trace" "$tool")
    grep -E '"(\.1|01)\.in"' "$d.trace" | awk '/(rename|link)[a-z0-9]*\(/ { on = 1 } on' |
        sed -E 's/^[0-9]+ +//; s/^([a-z0-9]+)\(.*\) += (-?[0-9]+)( ([A-Z]+))?.*/\1 = \2\3/; s/ \(.*//' |
        paste -sd, | sed 's/,/, /g'
    rm -rf "$d" "$d.trace"
}

# Runs the tests and the rename check on a mounted file system into its line, $lab/NAME.line,
# and marks it $lab/NAME.failed where either fails.
check() { # name, folder, expected start of a rename's calls[, more rows left out]
    local line way ok=true
    line=$(run_filesystem_tests "$1" "$2" "$tests" "$filter${4:-}" "$lab/$1.log" 2>"$lab/$1.err") || ok=false
    way=$(rename_way "$2")
    echo "$line; a rename: $way" >"$lab/$1.line"
    grep -q "^$3" <<<"$way" || { echo "$1: a rename should start with $3" >>"$lab/$1.err"; ok=false; }
    $ok || touch "$lab/$1.failed"
}

# A file system that could not be made or mounted.
cannot() { # name
    echo "$1: could not be made or mounted" >"$lab/$1.line"
    touch "$lab/$1.failed"
}

atomic="renameat2 = 0"
linked="renameat2 = -1 EINVAL, link = 0, unlink = 0"

local_fs() { # name, mkfs command, mount type, mount options
    local img=$lab/$1.img mnt=$lab/$1
    truncate -s 64M "$img"
    $2 "$img" >"$lab/$1.mkfs.log" 2>&1 || { cat "$lab/$1.mkfs.log" >&2; cannot "$1"; return; }
    mkdir -p "$mnt"
    mount -t "$3" -o "loop${4:+,$4}" "$img" "$mnt" || { cannot "$1"; return; }
    check "$1" "$mnt" "$atomic"
    umount "$mnt"
    rm -f "$img"
}

# utf8, as desktops mount a USB stick: names in any script.
local_fs vfat "mkfs.vfat -F 32" vfat utf8 &
local_fs exfat mkfs.exfat exfat &
local_fs ntfs3 "mkntfs -Q -F" ntfs3 &

# NFS: a tmpfs exported by the VM's kernel server, mounted over the loopback.
mkdir -p "$lab/export" "$lab/nfs3" "$lab/nfs4.2"
mount -t tmpfs tmpfs "$lab/export"
mount -t nfsd nfsd /proc/fs/nfsd
# fsid=0 makes the export NFSv4's root, as the VM's own root (9p) cannot be exported.
echo "$lab/export 127.0.0.1(rw,no_root_squash,insecure,no_subtree_check,fsid=0)" >/etc/exports
rpcbind -w
exportfs -ra
rpc.mountd
# A fresh NFSv4 server holds new opens for its grace period, 90 s by default.
echo 10 >/proc/fs/nfsd/nfsv4leasetime
echo 10 >/proc/fs/nfsd/nfsv4gracetime
rpc.nfsd 4
for vers in 3 4.2; do
    opts="vers=$vers"
    [ "$vers" != 3 ] || opts="$opts,nolock"
    export=$lab/export
    [ "$vers" = 3 ] || export=/
    if mount -t nfs -o "$opts" "127.0.0.1:$export" "$lab/nfs$vers"; then
        (check "nfs$vers" "$lab/nfs$vers" "$linked"; umount "$lab/nfs$vers") &
    else
        cannot "nfs$vers"
    fi
done

# SMB 3.1.1: a tmpfs shared by the VM's Samba, mounted by the kernel's cifs client, with the
# SMB3 unix extensions and without them.
mkdir -p "$lab/share" "$lab/smb-unix" "$lab/smb-nounix"
mount -t tmpfs tmpfs "$lab/share"
cat >/etc/samba/smb.conf <<EOF
[global]
    server role = standalone server
    interfaces = lo
    bind interfaces only = yes
    server min protocol = SMB3_11
    smb3 unix extensions = yes
    log file = $lab/samba.log
[lab]
    path = $lab/share
    read only = no
EOF
# A password of this run's own, for a user of a VM that has no network.
password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
printf '%s\n%s\n' "$password" "$password" | smbpasswd -a -s root >/dev/null
# With unix extensions every reply carries the owner's group as a SID. A group with no mapping
# has smbd read all of group_mapping.tdb for each request, hundreds of reads under TCG: root's
# group is mapped, which took a test on this share from 5.5 s to 0.55 s.
net groupmap add ntgroup=root unixgroup=root type=local >/dev/null
smbd --daemon 2>"$lab/smbd.err"
# smbd returns before it listens, and under TCG a second is not always enough.
for _ in $(seq 150); do
    (exec 3<>/dev/tcp/127.0.0.1/445) 2>/dev/null && break
    sleep 0.2
done
# The packages' rows copy into OUT as OutputPosix's rows do, which run here; on SMB they took
# seventeen minutes of the VM under TCG, twice the next file system's. Without unix extensions
# a refresh there copied every case again: the copies' times did not stay those the run gave
# them (docs/guarantees.md says so).
smb_left_out=":Kinds/Packages.*"
for unix in unix nounix; do
    if mount -t cifs //127.0.0.1/lab "$lab/smb-$unix" -o "vers=3.1.1,username=root,password=$password,$unix"; then
        (check "smb3 ($unix)" "$lab/smb-$unix" "$atomic" "$smb_left_out"; umount "$lab/smb-$unix") &
    else
        cannot "smb3 ($unix)"
    fi
done

wait
failed=()
for name in vfat exfat ntfs3 nfs3 nfs4.2 "smb3 (unix)" "smb3 (nounix)"; do
    cat "$lab/$name.line" 2>/dev/null || echo "$name: no line"
    [ ! -s "$lab/$name.err" ] || cat "$lab/$name.err" >&2
    [ ! -e "$lab/$name.failed" ] && [ -e "$lab/$name.line" ] || failed+=("$name")
done
if ((${#failed[@]})); then
    echo "kernel lab: failed on ${failed[*]}" >&2
    exit 1
fi
echo "kernel lab: all passed"
