#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Time from the full-screen shortcut (Ctrl+Alt+Super+5) to the JPEG closed in
# ~/Pictures/Orvel, with the resident program (`orvel`, no arguments) on a
# 2880x1800 Xvfb showing the reference screen under openbox. xdotool presses
# the shortcut, inotifywait reports the close. Prints the median over the
# rounds against the target (<= 90 ms).
#
# xdotool runs throughout, reading its commands from a pipe, so its start
# is not in the span: the span opens when the shell hands it the press. What
# it still takes to act on a command is measured alongside, as the round
# trip of a pointer query through the same pipe: the span less that is a
# lower bound, the span itself an upper one.
#
# Only the capture is measured: no shutter sound, the file's address on the
# clipboard (the cheapest paste mode) and no paste wait (manual paste: no
# countdown window on the screen, no input monitors), the update check
# pointed at a closed port on this machine, and a bus of the bench's own for
# the program's notifications. A second passes between rounds so the
# aftermath of one capture never overlaps the next.
# Usage: bash bench/shortcut-bench.sh [rounds] [screen.png]   (after scripts/build.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${ORVEL_BUILD_DIR:-$root/build}/bin
rounds=${1:-11}
screen=${2:-$root/../shared/bench/screen-2880x1800.png}
target_ms=90
[[ -r $screen ]] || { echo "no reference screen at $screen (bench/make-screen.sh in shared/ makes one)" >&2; exit 1; }
# inotifywait comes with Debian's inotify-tools.
for t in Xvfb openbox dbus-daemon display compare xdotool xprop inotifywait identify; do
  command -v "$t" >/dev/null || { echo "missing $t (bash scripts/deps.sh installs it)" >&2; exit 1; }
done
for b in orvel orvel-capture; do
  [[ -x $bin/$b ]] || { echo "missing $bin/$b (cmake --build build --target $b)" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
# TERM, then KILL after 3 s for one that will not go; waited for either way.
stop_pid() {
  local p=$1 _
  kill "$p" 2>/dev/null || return 0
  for _ in $(seq 60); do kill -0 "$p" 2>/dev/null || break; sleep 0.05; done
  kill -KILL "$p" 2>/dev/null || true
  wait "$p" 2>/dev/null || true
}
# Last started first: the program before its bus, window manager and server.
cleanup() {
  local i
  exec 5<&- 6>&- 7<&- 2>/dev/null || true
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do stop_pid "${pids[i]}"; done
  rm -rf "$work"
}
trap cleanup EXIT
wait_for() {  # what, then a command that succeeds once it is there
  local what=$1 _
  shift
  for _ in $(seq 200); do "$@" && return 0; sleep 0.05; done
  echo "$what never came" >&2
  exit 1
}

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
captures=$HOME/Pictures/Orvel
mkdir -p "$captures" "$work/run"; chmod 700 "$work/run"; export XDG_RUNTIME_DIR=$work/run

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 2880x1800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
exec 3>&-
wait_for "Xvfb's display" test -s "$work/display"
export DISPLAY=:$(head -n1 "$work/display")

# Without a session bus, the program's first notification would have the bus
# library launch one that nothing here could stop.
dbus-daemon --session --nofork --address="unix:path=$work/bus-socket" --print-address=3 3>"$work/bus" >/dev/null 2>&1 &
pids+=($!)
wait_for "the session bus" test -s "$work/bus"
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")

openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for "openbox" wm_ready
# The reference screen as the root's background: no window for openbox to
# frame or move (-noreset above keeps it when the last client leaves). display sets it and exits, with status 1 even then: what
# the screen shows is checked instead.
display -window root "$screen" || true
"$bin/orvel-capture" -x "$work/root.png"
compare -metric AE "$work/root.png" "$screen" null: 2>/dev/null \
  || { echo "the screen does not show $screen" >&2; exit 1; }
rm -f "$work/root.png"

"$bin/orvel" defaults write playSound --bool false
"$bin/orvel" defaults write pasteMode --string fileURL
"$bin/orvel" defaults write pasteBehavior --string manual
"$bin/orvel" defaults write qel.remote.origin --string http://127.0.0.1:9

"$bin/orvel" >"$work/orvel.log" 2>&1 &
pids+=($!)
orvel_pid=$!

mkfifo "$work/events"
inotifywait -m -e close_write --format '%f' "$captures" >"$work/events" 2>"$work/inotify.log" &
pids+=($!)
exec 5<"$work/events"
watching() { grep -q 'Watches established' "$work/inotify.log"; }
wait_for "inotifywait's watch" watching
# One xdotool for the whole run: commands in by one pipe, answers out by
# another.
mkfifo "$work/commands" "$work/answers"
xdotool - <"$work/commands" >"$work/answers" 2>"$work/xdotool.log" &
pids+=($!)
exec 6>"$work/commands" 7<"$work/answers"
press() { echo "key --delay 0 ctrl+alt+super+5" >&6; }

# The first capture, untimed: pressed each second until the program, once it
# holds the shortcut, answers.
first=
for _ in $(seq 30); do
  kill -0 "$orvel_pid" 2>/dev/null || { echo "orvel exited: $(cat "$work/orvel.log")" >&2; exit 1; }
  press
  read -r -t 1 -u 5 first && break
  first=
done
[[ -n $first ]] || { echo "the shortcut never made a capture: $(cat "$work/orvel.log" "$work/xdotool.log")" >&2; exit 1; }
size=$(identify -format '%wx%h' "$captures/$first")
sleep 1
# A press that came just as the shortcut was taken may have made a second one.
while read -r -t 0.5 -u 5 _; do :; done
rm -f "$captures"/*

# Stamps are taken in the shell itself, never in a command substitution:
# its fork would land inside the span.
span() {  # microseconds between two EPOCHREALTIME stamps
  echo $(( (10#${2%.*} - 10#${1%.*}) * 1000000 + 10#${2#*.} - 10#${1#*.} ))
}
median() { sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

: >"$work/t-shortcut"; : >"$work/t-xdotool"; : >"$work/t-net"
for ((i = 0; i < rounds; i++)); do
  s=$EPOCHREALTIME
  press
  read -r -t 10 -u 5 name || { echo "round $i: no JPEG within 10 s: $(cat "$work/orvel.log")" >&2; exit 1; }
  e=$EPOCHREALTIME
  t=$(span "$s" "$e")
  [[ $name == *.jpg ]] || { echo "round $i: unexpected file $name" >&2; exit 1; }
  echo "$t" >>"$work/t-shortcut"
  sleep 1
  rm -f "$captures"/*
  # xdotool's own share: a command through the pipe and its answer back.
  s=$EPOCHREALTIME
  echo getmouselocation >&6
  read -r -t 10 -u 7 _ || { echo "xdotool stopped answering: $(cat "$work/xdotool.log")" >&2; exit 1; }
  e=$EPOCHREALTIME
  x=$(span "$s" "$e")
  echo "$x" >>"$work/t-xdotool"
  echo $((t - x)) >>"$work/t-net"
done
m=$(median <"$work/t-shortcut"); x=$(median <"$work/t-xdotool"); n=$(median <"$work/t-net")
lo=$(sort -g "$work/t-shortcut" | head -n1); hi=$(sort -g "$work/t-shortcut" | tail -n1)

echo "load                               $(cut -d' ' -f1-3 /proc/loadavg)"
printf "rounds                             %d (JPEG %s)\n" "$rounds" "$size"
awk -v m="$m" -v x="$x" -v n="$n" -v t="$target_ms" -v lo="$lo" -v hi="$hi" 'BEGIN {
  printf "shortcut to JPEG closed (median)   %6.1f ms   (target <= %d) %s\n", m / 1000, t, (m / 1000 <= t ? "ok" : "MISSED")
  printf "  fastest, slowest round           %6.1f, %.1f ms\n", lo / 1000, hi / 1000
  printf "  less the xdotool round trip      %6.1f ms   (lower bound)\n", n / 1000
  printf "  xdotool command round trip       %6.1f ms   (median)\n", x / 1000
}'
