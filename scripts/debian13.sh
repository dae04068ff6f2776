#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Orvel and runs its suites inside a Debian 13 root, beside the host's
# Debian 12: its compiler, its Qt and its desktops (Plasma 6, GNOME 48,
# sway 1.10). Run as root (or as a user who may sudo).
#   debian13.sh root              make the root, or bring its packages up to date
#   debian13.sh test [ctest args] build in build-debian13/ there and run ctest
#                                 (by default the unit, gui, x11, package and
#                                 wayland labels)
#   debian13.sh run CMD...        run a command inside the root
# The root is made with debootstrap from the archive the host's apt already
# uses, and kept (ORVEL_DEBIAN13_ROOT, /var/cache/orvel/debian13 by default)
# so a second run on the same machine only checks its packages.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then exec sudo --preserve-env bash "$0" "$@"; fi
src=$(cd "$(dirname "$0")/.." && pwd)
root=${ORVEL_DEBIAN13_ROOT:-/var/cache/orvel/debian13}
cmd=${1:-test}; shift || true

# The host's own archive (deb822 sources on Debian 12, or a sources.list).
mirror() {
  local m
  m=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
  [ -n "$m" ] || m=$(awk '/^deb /{print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
  [ -n "$m" ] || { echo "debian13.sh: no Debian archive in the host's apt sources" >&2; exit 1; }
  echo "$m"
}

# CMD inside the root: its own /proc, the host's devices, a private /tmp and
# /run, and this source tree at the same path as on the host.
in_root() {
  unshare -m --propagation private bash -c '
    set -e; R=$1; S=$2; shift 2
    mount -t proc proc "$R/proc"; mount --rbind /dev "$R/dev"; mount --rbind /sys "$R/sys"
    mount -t tmpfs -o mode=1777 tmpfs "$R/tmp"; mount -t tmpfs tmpfs "$R/run"
    mkdir -p "$R$S"; mount --bind "$S" "$R$S"
    cp /etc/resolv.conf "$R/etc/resolv.conf" 2>/dev/null || true
    exec chroot "$R" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" CI="${CI:-}" "$@"' debian13 "$root" "$src" "$@"
}

make_root() {
  local t0 stamp
  t0=$(date +%s)
  if [ ! -x "$root/usr/bin/apt-get" ]; then
    command -v debootstrap >/dev/null || { apt-get update -q && apt-get install -y -q --no-install-recommends debootstrap; } >/dev/null
    rm -rf "$root"; mkdir -p "$(dirname "$root")"
    debootstrap --variant=minbase trixie "$root.new" "$(mirror)" >"$root.log" 2>&1 \
      || { tail -n 20 "$root.log" >&2; rm -rf "$root.new"; exit 1; }
    rm -f "$root.log"
    # No service starts from a package's install script inside the root.
    printf '#!/bin/sh\nexit 101\n' > "$root.new/usr/sbin/policy-rc.d"; chmod +x "$root.new/usr/sbin/policy-rc.d"
    mv "$root.new" "$root"
    echo "debian13.sh: root made in $(( $(date +%s) - t0 )) s" >&2
  fi
  # The packages are those of scripts/deps.sh for Debian 13: checked again
  # whenever that list changes.
  stamp=$(sha256sum "$src/scripts/deps.sh" | cut -d' ' -f1)
  if [ "$(cat "$root/etc/orvel-deps" 2>/dev/null)" != "$stamp" ]; then
    echo "deb $(mirror) trixie main" > "$root/etc/apt/sources.list"
    in_root bash "$src/scripts/deps.sh" test >"$root/var/log/orvel-deps.log" 2>&1 \
      || { tail -n 30 "$root/var/log/orvel-deps.log" >&2; exit 1; }
    in_root apt-get clean
    echo "$stamp" > "$root/etc/orvel-deps"
    echo "debian13.sh: packages in place after $(( $(date +%s) - t0 )) s" >&2
  fi
}

case $cmd in
  root) make_root ;;
  run) make_root; in_root "$@" ;;
  test)
    make_root
    [ $# -gt 0 ] || set -- -L 'unit|gui|x11|package|wayland'
    in_root env ORVEL_SKIP_DEPS=1 ORVEL_BUILD_DIR="$src/build-debian13" bash "$src/scripts/test.sh" "$@"
    ;;
  *) echo "usage: debian13.sh root | test [ctest args] | run CMD..." >&2; exit 2 ;;
esac
