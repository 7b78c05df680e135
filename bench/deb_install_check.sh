#!/usr/bin/env bash
# Installs the .deb into a fresh Debian 12 root (made with debootstrap
# --variant=minbase bookworm ROOT) and reports what it pulled in, whether the
# installed program opens its window under Xvfb, its --version, and what the
# removal leaves behind. Run as root, once, by hand: it is too heavy for CI.
#   bench/deb_install_check.sh ROOT build-deb/pelkin_1.2_amd64.deb
set -euo pipefail

root=$(realpath "${1:?usage: $0 ROOT DEB}")
deb=${2:?usage: $0 ROOT DEB}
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
in_root "apt-get install -y -q /tmp/$(basename "$deb")" | sed -n '/NEW packages/,/upgraded/p'
snapshot installed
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
  Xvfb :7 -screen 0 1024x768x24 -nolisten tcp >/tmp/xvfb.log 2>&1 &
  xvfb=$!
  for i in $(seq 100); do xwininfo -root -display :7 >/dev/null 2>&1 && break; sleep 0.1; done
  export XDG_RUNTIME_DIR=/tmp/runtime; mkdir -p -m 700 $XDG_RUNTIME_DIR
  DISPLAY=:7 pelkin >/tmp/pelkin.log 2>&1 &
  pelkin=$!
  shown=
  for i in $(seq 200); do
    if xwininfo -display :7 -root -tree | grep -q "Pelkin V"; then shown=yes; break; fi
    sleep 0.1
  done
  xwininfo -display :7 -root -tree | grep "Pelkin V" || true
  kill $pelkin $xvfb; wait $pelkin 2>/dev/null; wait $xvfb 2>/dev/null
  rm -rf $XDG_RUNTIME_DIR
  if [ -n "$shown" ]; then echo "ok: the window opened"; else echo "FAIL: no window"; cat /tmp/pelkin.log; exit 1; fi
' || status=1

echo "== apt-get purge pelkin, apt-get autoremove --purge"
in_root "apt-get purge -y -qq pelkin >/dev/null && apt-get autoremove --purge -y -qq >/dev/null"
snapshot removed
left_packages=$(comm -13 "$root/tmp/before.packages" "$root/tmp/removed.packages")
left_files=$(comm -13 "$root/tmp/before.files" "$root/tmp/removed.files")
if [[ -z $left_packages && -z $left_files ]]; then
  echo "ok: nothing left behind (packages and files as before the install)"
else
  echo "FAIL: left behind:"
  printf '%s\n' $left_packages $left_files
  status=1
fi
exit "${status:-0}"
