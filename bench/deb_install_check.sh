#!/usr/bin/env bash
# Installs the .deb into a fresh Debian 12 root (made with debootstrap
# --variant=minbase bookworm ROOT) and reports what it pulled in, whether the
# installed program opens its window under Xvfb, its --version, and what the
# removal leaves behind. Run as root, once, by hand: it is too heavy for CI.
#   bench/deb_install_check.sh ROOT build-deb/pelkin_1.2_amd64.deb [--no-install-recommends]
set -euo pipefail

root=$(realpath "${1:?usage: $0 ROOT DEB}")
deb=${2:?usage: $0 ROOT DEB}
apt_options=${3:-}
[[ -x $root/usr/bin/apt-get ]] || { echo "$root is no Debian root" >&2; exit 1; }

mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" || true; done
}
trap cleanup EXIT
for m in proc sys dev; do
  mount --bind "/$m" "$root/$m"
  mounted+=("$root/$m")
done
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive bash -c "$1"
}

# What the root holds, leaving out apt's and dpkg's own bookkeeping.
snapshot() {
  in_root "dpkg-query -W -f='\${Package}\n' | sort >/tmp/$1.packages
           find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /tmp -o -path /root \
             -o -path /var/cache -o -path /var/lib/apt -o -path /var/lib/dpkg -o -path /var/log \) -prune \
             -o -print | sort >/tmp/$1.files"
}

# The tools of this check come first, so that they do not count as pulled in.
in_root "apt-get update -qq && apt-get install -y -qq --no-install-recommends xvfb x11-utils >/dev/null"
snapshot before

echo "== apt-get install ./$(basename "$deb")"
in_root "apt-get install -y -q $apt_options /tmp/$(basename "$deb")" | sed -n '/NEW packages/,/upgraded/p'
snapshot installed
in_root "dpkg -L pelkin" >"$root/tmp/pelkin.list"
pulled=$(comm -13 "$root/tmp/before.packages" "$root/tmp/installed.packages" | grep -vx pelkin || true)
echo "pulled in: $(wc -w <<<"$pulled") packages"
build_tools=$(grep -E -- '-dev$|^(gcc|g\+\+|cpp|cmake|make|build-essential|binutils|pkg-config|qt6-base-dev-tools)' <<<"$pulled" || true)
if [[ -n $build_tools ]]; then
  echo "FAIL: build tools pulled in: $build_tools"
  status=1
else
  echo "ok: only runtime packages (libraries, Qt plugins, fonts and their data)"
fi

echo "== pelkin --version"
in_root "pelkin --version"

echo "== the installed pelkin under Xvfb"
in_root '
  # Xvfb picks a free display: abstract X sockets are shared with the host.
  rm -f /tmp/display
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>/tmp/display >/tmp/xvfb.log 2>&1 &
  xvfb=$!
  for i in $(seq 300); do [ -s /tmp/display ] && break; sleep 0.1; done
  export DISPLAY=:$(cat /tmp/display)
  export XDG_RUNTIME_DIR=/tmp/runtime; mkdir -p -m 700 $XDG_RUNTIME_DIR
  pelkin >/tmp/pelkin.log 2>&1 &
  pelkin=$!
  shown=
  for i in $(seq 300); do
    if xwininfo -root -tree 2>/dev/null | grep -q "Pelkin V"; then shown=yes; break; fi
    sleep 0.1
  done
  xwininfo -root -tree | grep "Pelkin V" || true
  kill $pelkin $xvfb; wait $pelkin 2>/dev/null; wait $xvfb 2>/dev/null
  rm -rf $XDG_RUNTIME_DIR
  if [ -n "$shown" ]; then echo "ok: the window opened"; else echo "FAIL: no window"; cat /tmp/pelkin.log; exit 1; fi
' || status=1

echo "== apt-get purge pelkin, apt-get autoremove --purge"
in_root "apt-get purge -y -qq pelkin >/dev/null && apt-get autoremove --purge -y -qq >/dev/null"
snapshot removed
left_packages=$(comm -13 "$root/tmp/before.packages" "$root/tmp/removed.packages")
left_own=$(while read -r path; do [[ -e $root$path && ! -d $root$path ]] && echo "$path"; done <"$root/tmp/pelkin.list" || true)
if [[ -z $left_packages && -z $left_own ]]; then
  echo "ok: none of pelkin's files and no package left behind"
else
  echo "FAIL: left behind:"
  printf '%s\n' $left_packages $left_own
  status=1
fi
# Whatever else differs was made by the maintainer scripts of the packages
# pulled in (systemd's users and machine id, for instance), not by pelkin.
echo "other paths changed by the dependencies' maintainer scripts:"
comm -3 "$root/tmp/before.files" "$root/tmp/removed.files" | grep -v '^\s*/run' | sed 's/^/  /' || true
exit "${status:-0}"
