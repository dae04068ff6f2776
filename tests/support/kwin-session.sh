#!/bin/bash
# SPDX-License-Identifier: MIT
# A headless KWin Wayland session with Xwayland, a session bus and the KDE
# portal backend, for tests. Prints the environment to use (export lines).
#   kwin-session.sh start DIR XDISPLAY    ...    kwin-session.sh stop DIR
# Environment: KWIN_TRUSTED_EXES (executables granted KWin's screenshot and
# fake-input interfaces through desktop entries), KWIN_WIDTH, KWIN_HEIGHT,
# KWIN_OUTPUTS, WAYLAND_SOCKET.
set -euo pipefail
. "$(dirname "$0")/session-lib.sh"
cmd=$1; dir=$(realpath -m "$2"); xnum=${3:-290}
if [ "$cmd" = stop ]; then
  stop_session "$dir"
  # The X socket and lock were made here, not by Xwayland: remove them too.
  [ -f "$dir"/xdisplay ] && { n=$(cat "$dir"/xdisplay); rm -f "/tmp/.X$n-lock" "/tmp/.X11-unix/X$n"; }
  exit 0
fi
if [ -e "/tmp/.X$xnum-lock" ] || [ -e "/tmp/.X11-unix/X$xnum" ]; then echo "display :$xnum is taken" >&2; exit 1; fi
mkdir -p /tmp/.X11-unix "$dir"/home/Pictures "$dir"/home/.local/share/applications "$dir"/home/.config "$dir"/portals "$dir"/bin
install -d -m 700 "$dir"/runtime
echo "$xnum" > "$dir"/xdisplay
export HOME=$dir/home XDG_RUNTIME_DIR=$dir/runtime XDG_CONFIG_HOME=$dir/home/.config XDG_DATA_HOME=$dir/home/.local/share XDG_CACHE_HOME=$dir/home/.cache
# Plasma 5 (Debian 12) or 6 (Debian 13): the session version and the tool
# that indexes desktop entries follow KWin's.
# (kwin_wayland itself may not start here: see below.)
kde=$(dpkg-query -W -f '${Version}' kwin-wayland 2>/dev/null | sed -n 's/^\([0-9]*:\)\{0,1\}\([0-9]*\)\..*/\2/p' || true)
kde=${kde:-5}
export XDG_CURRENT_DESKTOP=KDE XDG_SESSION_TYPE=wayland KDE_FULL_SESSION=true KDE_SESSION_VERSION=$kde
# KWin 6 in a KDE session loads Plasma's Qt theme, which crashes it without
# the rest of Plasma: Qt's own theme instead.
[ "$kde" -ge 6 ] && export QT_QPA_PLATFORMTHEME=generic
export QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=${WAYLAND_SOCKET:-wayland-orvel} DISPLAY=:$xnum
# libwayland reads WAYLAND_SOCKET as an inherited connection's fd: left set,
# every client started from here (the portal backend) fails to connect.
unset WAYLAND_SOCKET
# Only the KDE backend: the portal otherwise falls back to any installed one.
export XDG_DESKTOP_PORTAL_DIR=$dir/portals
cp /usr/share/xdg-desktop-portal/portals/kde.portal "$dir"/portals/
mkdir -p "$XDG_CONFIG_HOME"/xdg-desktop-portal "$XDG_CONFIG_HOME"/menus
printf '[preferred]\ndefault=kde\n' > "$XDG_CONFIG_HOME"/xdg-desktop-portal/portals.conf
# Without a menu KService 6 indexes no applications, so KWin 6 would find
# no desktop entry's grants at all.
printf '%s\n' '<!DOCTYPE Menu PUBLIC "-//freedesktop//DTD Menu 1.0//EN" "http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd">' \
  '<Menu><Name>Applications</Name><DefaultAppDirs/><DefaultDirectoryDirs/><Include><All/></Include></Menu>' \
  > "$XDG_CONFIG_HOME"/menus/applications.menu
# KWin hides its restricted interfaces from executables no desktop entry lists.
for exe in ${KWIN_TRUSTED_EXES:-}; do
  printf '[Desktop Entry]\nType=Application\nName=%s\nExec=%s\nNoDisplay=true\nX-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2\nX-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n' \
    "$(basename "$exe")" "$exe" > "$XDG_DATA_HOME/applications/trusted-$(basename "$exe").desktop"
done
printf '[Xwayland]\nXwaylandEavesdrops=None\n' > "$XDG_CONFIG_HOME/kwinrc"
export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus
dbus-daemon --session --address="$DBUS_SESSION_BUS_ADDRESS" --nofork --nopidfile >"$dir"/dbus.log 2>&1 & echo $! > "$dir"/pids
wait_for test -S "$XDG_RUNTIME_DIR/bus"
"kbuildsycoca$kde" >/dev/null 2>&1 || true
dbus-update-activation-environment HOME XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_CURRENT_DESKTOP \
  XDG_SESSION_TYPE KDE_FULL_SESSION KDE_SESSION_VERSION QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME WAYLAND_DISPLAY DISPLAY \
  XDG_DESKTOP_PORTAL_DIR
# kwin_wayland carries a file capability a container's bounding set may lack
# (exec fails with EPERM): KWin 5 then runs as a plain copy. KWin 6 loads
# its platform plugin only into the installed executable, which runs where
# the capability is allowed.
kwin=/usr/bin/kwin_wayland
if ! /usr/bin/kwin_wayland --help >/dev/null 2>&1; then
  kwin=$dir/bin/kwin_wayland
  install -m 755 /usr/bin/kwin_wayland "$kwin"
fi
# Xwayland on the display we chose: bind its sockets here and hand them to KWin.
python3 - "$xnum" "$kwin" --virtual --socket "$WAYLAND_DISPLAY" --width "${KWIN_WIDTH:-1280}" --height "${KWIN_HEIGHT:-720}" \
    --output-count "${KWIN_OUTPUTS:-1}" --xwayland --no-lockscreen >"$dir"/kwin.log 2>&1 <<'PY' &
import os, socket, sys
n = int(sys.argv[1]); path = f'/tmp/.X11-unix/X{n}'
fd = os.open(f'/tmp/.X{n}-lock', os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444); os.write(fd, b'%10d\n' % os.getpid()); os.close(fd)
socks = []
for addr in (path, '\0' + path):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM); s.bind(addr); s.listen(16); os.set_inheritable(s.fileno(), True); socks.append(s)
args = sys.argv[2:] + sum([['--xwayland-fd', str(s.fileno())] for s in socks], []) + ['--xwayland-display', f':{n}']
os.execv(args[0], args)
PY
echo $! >> "$dir"/pids
service_up "KWin (kwin_wayland)" "$dir/kwin.log" 600 dbus-send --session --print-reply --dest=org.kde.KWin /KWin org.kde.KWin.currentDesktop || exit 1
service_up "KWin's Xwayland" "$dir/kwin.log" 600 xdpyinfo || exit 1
# The first portal call activates xdg-desktop-portal and its KDE backend. The
# front end offers GlobalShortcuts only through that backend: without it the
# shortcut and paste tests would wait minutes to learn nothing, so the start
# fails here, naming it.
portal_kde() { gdbus call --session --dest org.freedesktop.portal.Desktop --object-path /org/freedesktop/portal/desktop \
  --method org.freedesktop.DBus.Properties.Get org.freedesktop.portal.GlobalShortcuts version; }
# KWin 6's Qt theme asks the portal for its settings before KWin's socket
# exists, so the front end may have come up without the KDE backend: it then
# gets one restart.
if ! service_up "the KDE portal backend (xdg-desktop-portal-kde)" "$dir/dbus.log" 40 portal_kde 2>/dev/null; then
  front=$(gdbus call --session --dest org.freedesktop.DBus --object-path / \
    --method org.freedesktop.DBus.GetConnectionUnixProcessID org.freedesktop.portal.Desktop 2>/dev/null \
    | sed -n 's/.*uint32 \([0-9]*\).*/\1/p' || true)
  [ -n "$front" ] && kill "$front" 2>/dev/null || true
  service_up "the KDE portal backend (xdg-desktop-portal-kde)" "$dir/dbus.log" 200 portal_kde || exit 3
fi
# Plasma 6's portal asks before a RemoteDesktop session unless the user once
# allowed it: allowed ahead, as such a user would have, for programs that
# name themselves Orvel and for those that do not name themselves.
if [ "$kde" -ge 6 ]; then
  for app in '' org.orvel.Orvel; do
    gdbus call --session --dest org.freedesktop.impl.portal.PermissionStore --object-path /org/freedesktop/impl/portal/PermissionStore \
      --method org.freedesktop.impl.portal.PermissionStore.SetPermission kde-authorized true remote-desktop "$app" "['yes']" >/dev/null
  done
fi
for v in HOME XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_CURRENT_DESKTOP XDG_SESSION_TYPE \
         KDE_FULL_SESSION KDE_SESSION_VERSION WAYLAND_DISPLAY DISPLAY DBUS_SESSION_BUS_ADDRESS XDG_DESKTOP_PORTAL_DIR; do
  printf '%s=%s\n' "$v" "${!v}"
done
