#!/bin/bash
# SPDX-License-Identifier: MIT
# A headless GNOME Shell Wayland session for tests, with a system bus and a
# session bus of its own and the GNOME portal backend (the GTK one beside it
# serves the portal's access checks). Prints the environment to use
# (NAME=value lines).
#   gnome-session.sh start DIR    ...    gnome-session.sh stop DIR
# Environment: GNOME_WIDTH, GNOME_HEIGHT, GNOME_GRANT_SCREENSHOT=1 to grant
# the Screenshot portal ahead, as a user who once said yes would have.
# GNOME runs with Xwayland, its clipboard's route for X programs: mutter takes
# the first X display it finds free and cannot be given one, so it runs with
# a /tmp of its own (DIR/tmp, where the test finds the display it chose),
# and X clients outside reach it through the abstract socket.
set -euo pipefail
. "$(dirname "$0")/session-lib.sh"
cmd=$1; dir=$(realpath -m "$2")
if [ "$cmd" = stop ]; then
  stop_session "$dir"
  exit 0
fi
mkdir -p "$dir"/home/Pictures "$dir"/portals
install -d -m 700 "$dir"/runtime
cp /usr/share/xdg-desktop-portal/portals/gnome.portal /usr/share/xdg-desktop-portal/portals/gtk.portal "$dir"/portals/
cat > "$dir"/system-bus.conf <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$dir/runtime/system_bus</listen>
  <policy context="default">
    <allow user="*"/><allow own="*"/><allow send_destination="*"/><allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
# All the desktop keeps (dconf: granted shortcuts among others) stays in the
# session's folder, whatever the caller's XDG folders.
export HOME=$dir/home XDG_CONFIG_HOME=$dir/home/.config XDG_DATA_HOME=$dir/home/.local/share XDG_CACHE_HOME=$dir/home/.cache
export XDG_RUNTIME_DIR=$dir/runtime XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland
export WAYLAND_DISPLAY=wayland-gnome-$$ XDG_DESKTOP_PORTAL_DIR=$dir/portals
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$dir/runtime/system_bus DBUS_SESSION_BUS_ADDRESS=unix:path=$dir/runtime/bus
dbus-daemon --config-file="$dir"/system-bus.conf --nofork --nopidfile >"$dir"/system-bus.log 2>&1 & echo $! > "$dir"/pids
dbus-daemon --session --address="$DBUS_SESSION_BUS_ADDRESS" --nofork --nopidfile >"$dir"/dbus.log 2>&1 & echo $! >> "$dir"/pids
wait_for test -S "$XDG_RUNTIME_DIR/bus"
wait_for test -S "$XDG_RUNTIME_DIR/system_bus"
# Before the shell starts: it activates the portal, which must see these.
dbus-update-activation-environment HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR XDG_CURRENT_DESKTOP \
  XDG_SESSION_TYPE WAYLAND_DISPLAY XDG_DESKTOP_PORTAL_DIR DBUS_SYSTEM_BUS_ADDRESS
mkdir -p "$dir/tmp/$(basename "$dir")"
install -d -m 1777 "$dir"/tmp/.X11-unix "$dir"/tmp/.ICE-unix
# Inside a chroot (the Debian 13 root) / is no mount point and cannot be made
# private; the root's own namespace is private already.
prop=private
unshare -m --propagation private true 2>/dev/null || prop=unchanged
unshare -m --propagation "$prop" sh -c '
  D=$1; shift
  mount --bind "$D" "$D/tmp/${D##*/}" && mount --rbind "$D/tmp" /tmp && cd "$D" && exec "$@"' gnome "$dir" \
  gnome-shell --wayland --headless --virtual-monitor "${GNOME_WIDTH:-1280}x${GNOME_HEIGHT:-720}" \
  --wayland-display "$WAYLAND_DISPLAY" >"$dir"/shell.log 2>&1 &
echo $! >> "$dir"/pids
service_up "GNOME Shell (gnome-shell)" "$dir/shell.log" 600 gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
  --method org.freedesktop.DBus.Properties.Get org.gnome.Shell ShellVersion || exit 1
xlock() { compgen -G "$dir/tmp/.X*-lock"; }
service_up "GNOME's Xwayland display" "$dir/shell.log" 200 xlock || exit 1
xnum=$(xlock | head -1 | sed 's/.*\.X\([0-9]*\)-lock/\1/')
export DISPLAY=:$xnum
# mutter's Xwayland takes only clients that show the cookie it wrote.
xauth() { compgen -G "$XDG_RUNTIME_DIR/.mutter-Xwaylandauth.*"; }
service_up "GNOME's Xwayland cookie" "$dir/shell.log" 200 xauth || exit 1
export XAUTHORITY=$(xauth | head -1)
service_up "GNOME's Xwayland" "$dir/shell.log" 300 xdpyinfo || exit 1
if [ "${GNOME_GRANT_SCREENSHOT:-0}" = 1 ]; then
  gdbus call --session --dest org.freedesktop.impl.portal.PermissionStore --object-path /org/freedesktop/impl/portal/PermissionStore \
    --method org.freedesktop.impl.portal.PermissionStore.SetPermission screenshot true screenshot '' "['yes']" >/dev/null
fi
for v in HOME XDG_RUNTIME_DIR XDG_CURRENT_DESKTOP XDG_SESSION_TYPE WAYLAND_DISPLAY DISPLAY XAUTHORITY XDG_DESKTOP_PORTAL_DIR \
         DBUS_SYSTEM_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS; do
  printf '%s=%s\n' "$v" "${!v}"
done
