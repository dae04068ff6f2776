#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs from Debian's packages (Debian 12 or 13, without recommends) what
# Orvel needs:
#   deps.sh run    building and running Orvel (scripts/run.sh)
#   deps.sh test   that, and everything the tests, benches and fuzz targets
#                  drive (scripts/test.sh; the default)
set -euo pipefail
what=${1:-test}
case $what in run|test) ;; *) echo "usage: deps.sh [run|test]" >&2; exit 2 ;; esac
. /etc/os-release
release=${VERSION_CODENAME:-bookworm}

run=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins
  libxcb1-dev libxcb-randr0-dev libxcb-xtest0-dev libxcb-xinput-dev libxcb-xkb-dev
  libxcb-shm0-dev libxkbcommon-dev libxkbcommon-x11-dev xkb-data
  # window capture reads a covered window's own pixels through Composite
  libxcb-composite0-dev
  libspng-dev libturbojpeg0-dev libjpeg-dev libsodium-dev libarchive-dev
  # the capture tool's PNG checksums (SIMD crc32 and adler32)
  libdeflate-dev
  # Wayland sessions: protocol client code, the bus for desktop services
  libwayland-dev wayland-protocols plasma-wayland-protocols libdbus-1-dev qt6-wayland
  # the translation catalogs are compiled at build time (lrelease; lupdate
  # keeps the catalogs in step with the sources)
  qt6-l10n-tools
)

test=(
  # zlib's checksums, the yardstick of bench/png_write_bench.cpp
  zlib1g-dev
  # what the tests and the benchmark drive: a virtual display, a window
  # manager, a system tray, a session bus, input and clipboard tools, a
  # reference pipeline
  xvfb xauth openbox trayer x11-utils x11-xkb-utils x11-xserver-utils xdotool xclip dbus
  imagemagick scrot fonts-dejavu-core python3
  # the shortcut benchmark waits for the JPEG's close (bench/shortcut-bench.sh)
  inotify-tools
  # a compositing manager, for window capture of covered windows and the
  # countdown's shadow, each with and without one
  xcompmgr
  # a notification server that shows its notifications on screen (X11 and
  # wlroots), to see that none of Orvel's is left in a capture
  dunst
  # the programs people paste into, driven by the interop suite
  chromium firefox-esr xfce4-terminal xterm pcmanfm zenity xfce4-clipman
  # and two that take only some of the clipboard's forms, where a paste
  # must end as not pasted
  thunar gimp
  # headless Wayland desktops for the wayland suite: KWin with Xwayland and
  # the desktop portal, sway, GNOME Shell, and the clipboard and capture
  # tools to check against
  kwin-wayland xwayland xdg-desktop-portal xdg-desktop-portal-kde
  sway grim wl-clipboard libglib2.0-bin
  gnome-shell xdg-desktop-portal-gnome xdg-desktop-portal-gtk
  # the Wayland benchmark (bench/wayland-shortcut-bench.sh): the reference
  # screen shown full screen, the shortcut typed, the desktops' own tools
  imv wtype kde-spectacle
  # the Debian package (tests/package): dpkg-shlibdeps computes its
  # dependencies, lintian and appstreamcli check it
  dpkg-dev
  lintian
  appstream
  # fuzz targets (scripts/fuzz.sh): clang and its libFuzzer runtime
  clang
  libclang-rt-dev
)
case $release in
  bookworm)
    # Qt 6.4 keeps its SVG headers apart; KDE's portal backend is a Qt 5
    # program that aborts at start without Qt 5's Wayland plugin, and KWin 5
    # indexes desktop entries with the KF5 tool.
    run+=(libqt6svg6-dev)
    test+=(qtwayland5 libkf5service-bin
      # the Debian 13 root the tests also run in (scripts/debian13.sh)
      debootstrap)
    ;;
  *)
    # KWin 6 takes its fake input and the portal's input through kwin-common,
    # and indexes desktop entries with the KF6 tool.
    test+=(kwin-common libkf6service-bin)
    ;;
esac
packages=("${run[@]}")
[ "$what" = test ] && packages+=("${test[@]}")

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo=sudo; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${packages[@]}"
