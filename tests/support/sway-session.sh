#!/bin/bash
# SPDX-License-Identifier: MIT
# A headless sway session for tests. sway refuses to run as root, so when
# started by root it runs as the unprivileged user orvel-test (made on first
# use); clients of the test connect to its sockets from outside. Prints the
# environment to use (NAME=value lines).
#   sway-session.sh start DIR    ...    sway-session.sh stop DIR
# Environment: SWAY_WIDTH, SWAY_HEIGHT, SWAY_CONFIG_LINES (more lines of the
# config, such as a user's bindsym).
set -euo pipefail
. "$(dirname "$0")/session-lib.sh"
cmd=$1; dir=$(realpath -m "$2")
if [ "$cmd" = stop ]; then
  stop_session "$dir"
  exit 0
fi
mkdir -p "$dir"/home
chmod 755 "$dir" "$dir"/home
run=()
if [ "$(id -u)" -eq 0 ]; then
  id orvel-test >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin orvel-test
  run=(setpriv --reuid=orvel-test --regid="$(id -g orvel-test)" --clear-groups --)
  install -d -m 700 -o orvel-test "$dir"/runtime
  chown orvel-test "$dir"/home
else
  install -d -m 700 "$dir"/runtime
fi
cat > "$dir"/config <<CONF
output HEADLESS-1 resolution ${SWAY_WIDTH:-1280}x${SWAY_HEIGHT:-720} position 0 0
default_border none
default_floating_border none
focus_follows_mouse no
xwayland enable
CONF
if [ -n "${SWAY_CONFIG_LINES:-}" ]; then printf '%s\n' "$SWAY_CONFIG_LINES" >> "$dir"/config; fi
chmod 644 "$dir"/config
env -i PATH="$PATH" HOME="$dir"/home XDG_RUNTIME_DIR="$dir"/runtime WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
  WLR_RENDERER=pixman "${run[@]}" sway -c "$dir"/config >"$dir"/sway.log 2>&1 &
echo $! > "$dir"/pids
service_up "sway" "$dir/sway.log" 600 test -S "$dir"/runtime/wayland-1 || exit 1
wait_for compgen -G "$dir/runtime/sway-ipc.*.sock"
sock=$(compgen -G "$dir/runtime/sway-ipc.*.sock" | head -1)
wait_for env SWAYSOCK="$sock" swaymsg -t get_outputs
echo "XDG_RUNTIME_DIR=$dir/runtime"
echo "WAYLAND_DISPLAY=wayland-1"
echo "SWAYSOCK=$sock"
echo "XDG_CURRENT_DESKTOP=sway"
echo "XDG_SESSION_TYPE=wayland"
