#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Wayland: time from the full-screen shortcut (Ctrl+Alt+Super+5) to the JPEG
# closed in ~/Pictures/Orvel, with the resident program (`orvel`) on a
# headless 2880x1800 KWin and sway showing the reference screen full screen
# (imv), against the desktop's own screenshot tool making the same JPEG:
#   sway: grim piped into the X11 bench's chain (convert -resize 1800x1800
#         -quality 72, bench/capture-bench.sh);
#   KWin: Spectacle in background mode into a PNG, then the same chain.
# Rounds alternate Orvel and the peer, a second apart. Prints the medians
# and the ratio the program is held to (orvel / peer <= 0.5).
#
# Orvel's span opens when the shell hands the press over and closes at
# inotifywait's close_write. On KWin the keys go through KWin's fake input
# from orvel-fake-keys, started once and fed by a pipe (its round trip is
# measured alongside); sway's binding (`bindsym … exec orvel capture-screen`,
# as the README has it) gets them from wtype, which makes a virtual keyboard
# at each press, its whole run inside the span. The peer's span is its
# command chain's run, with no key path at all: in the peer's favour.
#
# Orvel runs as a user would have it for speed: no shutter sound, the file's
# address on the clipboard, no paste wait, the update check pointed at a
# closed port. The desktops are the tests' own (tests/support/*-session.sh).
# Usage: bash bench/wayland-shortcut-bench.sh [rounds] [screen.png] [kwin|sway|both]
#        (after scripts/build.sh, which builds orvel-fake-keys with the tests)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${ORVEL_BUILD_DIR:-$root/build}/bin
support=$root/tests/support
rounds=${1:-11}
screen=${2:-$root/../shared/bench/screen-2880x1800.png}
which=${3:-both}
target=0.5
[[ -r $screen ]] || { echo "no reference screen at $screen (bench/make-screen.sh in shared/ makes one)" >&2; exit 1; }
for t in imv-wayland wtype grim spectacle convert compare identify inotifywait kwin_wayland sway setpriv; do
  command -v "$t" >/dev/null || { echo "missing $t (bash scripts/deps.sh installs it)" >&2; exit 1; }
done
for b in orvel orvel-capture orvel-fake-keys; do
  [[ -x $bin/$b ]] || { echo "missing $bin/$b (bash scripts/build.sh)" >&2; exit 1; }
done
read -r width height < <(identify -format '%w %h\n' "$screen")

work=$(mktemp -d /tmp/orvel-wl-bench-XXXXXX)
chmod 755 "$work"
pids=()
sessions=()
stop_pid() {
  local p=$1 _
  kill "$p" 2>/dev/null || return 0
  for _ in $(seq 60); do kill -0 "$p" 2>/dev/null || break; sleep 0.05; done
  kill -KILL "$p" 2>/dev/null || true
  wait "$p" 2>/dev/null || true
}
cleanup() {
  local i
  exec 5<&- 6>&- 7<&- 2>/dev/null || true
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do stop_pid "${pids[i]}"; done
  pids=()
  for s in "${sessions[@]}"; do bash "$support/${s%%:*}-session.sh" stop "${s#*:}" >/dev/null 2>&1 || true; done
  sessions=()
}
trap 'cleanup; rm -rf "$work"' EXIT
wait_for() {  # what, then a command that succeeds once it is there
  local what=$1 _
  shift
  for _ in $(seq 200); do "$@" && return 0; sleep 0.05; done
  echo "$what never came" >&2
  exit 1
}
span() { echo $(( (10#${2%.*} - 10#${1%.*}) * 1000000 + 10#${2#*.} - 10#${1#*.} )); }
median() { sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
peer_chain() { convert png:- -resize 1800x1800 -quality 72 "$work/peer.jpg"; }

# Starts a desktop with the tests' script and takes its environment.
start_desktop() {  # kwin|sway DIR [XDISPLAY]
  local out
  out=$(bash "$support/$1-session.sh" start "$2" ${3:+"$3"}) || { echo "the $1 session did not start" >&2; exit 1; }
  sessions+=("$1:$2")
  while IFS= read -r line; do [[ $line == *=* ]] && export "${line?}"; done <<<"$out"
}

# Shows the reference screen full screen and checks the screen shows it; a
# viewer that has not shown it in 10 s is started again, once.
show_screen() {  # a command that writes the screen as PNG into $1
  local try _
  for try in 1 2; do
    imv-wayland -f -s none "$screen" >"$work/imv.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 40); do
      sleep 0.25
      "$@" "$work/shown.png" >/dev/null 2>&1 || continue
      [[ $(compare -metric AE "$work/shown.png" "$screen" null: 2>&1 || true) == 0 ]] && return 0
    done
    stop_pid "${pids[-1]}"
  done
  echo "the screen does not show $screen: $(compare -metric AE "$work/shown.png" "$screen" null: 2>&1)" \
    "$(cat "$work/imv.log")" >&2
  cp "$work/shown.png" /tmp/orvel-wl-bench-shown.png 2>/dev/null && echo "(what it shows: /tmp/orvel-wl-bench-shown.png)" >&2
  exit 1
}

# The resident program, its settings first, and the watch on its folder.
start_orvel() {  # HOME, then the command prefix to run it under
  local home=$1
  shift
  local orvel=("$@" env HOME="$home" XDG_CONFIG_HOME="$home/.config" "$bin/orvel")
  "${orvel[@]}" defaults write playSound --bool false
  "${orvel[@]}" defaults write pasteMode --string fileURL
  "${orvel[@]}" defaults write pasteBehavior --string manual
  "${orvel[@]}" defaults write qel.remote.origin --string http://127.0.0.1:9
  "${orvel[@]}" >"$work/orvel.log" 2>&1 &
  pids+=($!)
  captures=$home/Pictures/Orvel
  mkdir -p "$captures"
  chown --reference="$home" "$home/Pictures" "$captures"
  rm -f "$work/events" "$work/inotify.log"
  mkfifo "$work/events"
  inotifywait -m -e close_write --format '%f' "$captures" >"$work/events" 2>"$work/inotify.log" &
  pids+=($!)
  exec 5<"$work/events"
  wait_for "inotifywait's watch" grep -q 'Watches established' "$work/inotify.log"
}

# The first capture, untimed: pressed each second until the program, once it
# holds the shortcut, answers.
first_capture() {
  local first= _
  for _ in $(seq 30); do
    press
    read -r -t 1 -u 5 first && break
    first=
  done
  [[ -n $first ]] || { echo "the shortcut never made a capture: $(cat "$work/orvel.log")" >&2; exit 1; }
  jpeg=$(identify -format '%wx%h' "$captures/$first")
  sleep 1
  while read -r -t 0.5 -u 5 _; do :; done
  rm -f "$captures"/*
}

# Alternating rounds; prints the figures of one desktop.
measure() {  # name, peer's name, then the peer's command
  local name=$1 peer=$2 s e t i
  shift 2
  : >"$work/t-orvel"; : >"$work/t-peer"; : >"$work/t-keys"
  for ((i = 0; i < rounds; i++)); do
    s=$EPOCHREALTIME
    press
    read -r -t 10 -u 5 file || { echo "$name round $i: no JPEG within 10 s: $(cat "$work/orvel.log")" >&2; exit 1; }
    e=$EPOCHREALTIME
    [[ $file == *.jpg ]] || { echo "$name round $i: unexpected file $file" >&2; exit 1; }
    span "$s" "$e" >>"$work/t-orvel"
    sleep 1
    rm -f "$captures"/*
    if [[ -n ${keys_round_trip:-} ]]; then
      s=$EPOCHREALTIME; $keys_round_trip; e=$EPOCHREALTIME
      span "$s" "$e" >>"$work/t-keys"
    fi
    rm -f "$work/peer.jpg" "$work/peer.png"
    s=$EPOCHREALTIME
    "$@" || { echo "$name round $i: $peer failed" >&2; exit 1; }
    e=$EPOCHREALTIME
    [[ -s $work/peer.jpg ]] || { echo "$name round $i: $peer made no JPEG" >&2; exit 1; }
    span "$s" "$e" >>"$work/t-peer"
    sleep 1
  done
  local o p k peer_size
  o=$(median <"$work/t-orvel"); p=$(median <"$work/t-peer")
  k=$([[ -s $work/t-keys ]] && median <"$work/t-keys" || echo "")
  peer_size=$(identify -format '%wx%h' "$work/peer.jpg")
  awk -v n="$name" -v peer="$peer" -v o="$o" -v p="$p" -v k="$k" -v r="$rounds" -v t="$target" -v js="$jpeg" \
      -v ps="$peer_size" -v w="$width" -v h="$height" \
      -v olo="$(sort -g "$work/t-orvel" | head -n1)" -v ohi="$(sort -g "$work/t-orvel" | tail -n1)" \
      -v plo="$(sort -g "$work/t-peer" | head -n1)" -v phi="$(sort -g "$work/t-peer" | tail -n1)" 'BEGIN {
    printf "%s, %dx%d screen, %d alternating rounds\n", n, w, h, r
    printf "  orvel: shortcut to JPEG closed (median)  %7.1f ms   (%.1f to %.1f; JPEG %s)\n", o / 1000, olo / 1000, ohi / 1000, js
    if (k != "") printf "    of which the key injector round trip   %7.1f ms   (median)\n", k / 1000
    printf "  %-38s  %7.1f ms   (%.1f to %.1f; JPEG %s)\n", peer " (median)", p / 1000, plo / 1000, phi / 1000, ps
    printf "  ratio orvel / peer                       %7.3f    (target <= %.1f) %s\n", o / p, t, (o / p <= t ? "ok" : "MISSED")
  }'
}

bench_sway() {
  local dir=$work/sway home=$work/sway-home
  mkdir -p "$home"
  local run=()
  # sway runs as orvel-test when started by root: so does Orvel, whose
  # command the binding runs as sway's user.
  if [ "$(id -u)" -eq 0 ]; then
    id orvel-test >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin orvel-test
    run=(setpriv --reuid=orvel-test --regid="$(id -g orvel-test)" --clear-groups --)
    chown orvel-test "$home"
  fi
  local line="bindsym Ctrl+Mod1+Mod4+5 exec env HOME=$home XDG_CONFIG_HOME=$home/.config $bin/orvel capture-screen"
  SWAY_WIDTH=$width SWAY_HEIGHT=$height SWAY_CONFIG_LINES=$line start_desktop sway "$dir"
  show_screen grim
  start_orvel "$home" "${run[@]}" env XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" \
    SWAYSOCK="$SWAYSOCK" XDG_CURRENT_DESKTOP=sway XDG_SESSION_TYPE=wayland
  press() { wtype -M ctrl -M alt -M logo 5 -m logo -m alt -m ctrl; }
  keys_round_trip=
  first_capture
  sway_peer() { grim - | peer_chain; }
  measure "sway $(sway --version | awk '{print $3}')" "grim | convert" sway_peer
  cleanup
}

bench_kwin() {
  local dir=$work/kwin home=$work/kwin-home
  mkdir -p "$home"
  local n
  for n in $(seq 340 399); do [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] || break; done
  KWIN_WIDTH=$width KWIN_HEIGHT=$height KWIN_TRUSTED_EXES="$bin/orvel $bin/orvel-capture $bin/orvel-fake-keys" \
    WAYLAND_SOCKET=wayland-orvel-bench-$$ start_desktop kwin "$dir" "$n"
  show_screen "$bin/orvel-capture" -x
  start_orvel "$home"
  # One key injector for the whole run: chords in by one pipe, answers out
  # by another.
  rm -f "$work/keys-in" "$work/keys-out"
  mkfifo "$work/keys-in" "$work/keys-out"
  "$bin/orvel-fake-keys" <"$work/keys-in" >"$work/keys-out" 2>"$work/keys.log" &
  pids+=($!)
  exec 6>"$work/keys-in" 7<"$work/keys-out"
  press() { echo "29+56+125+6" >&6; read -r -t 5 -u 7 _; }
  # A chord nothing is bound to, for the injector's own round trip.
  keys_round_trip=idle_chord
  idle_chord() { echo "191" >&6; read -r -t 5 -u 7 _; }
  first_capture
  kwin_peer() { spectacle -b -n -f -o "$work/peer.png" >/dev/null 2>&1 && peer_chain <"$work/peer.png"; }
  measure "KWin $(dpkg-query -W -f '${Version}' kwin-wayland | sed 's/^[0-9]*://; s/-.*//')" "spectacle -b + convert" kwin_peer
  cleanup
}

echo "load $(cut -d' ' -f1-3 /proc/loadavg)"
case $which in
  sway) bench_sway ;;
  kwin) bench_kwin ;;
  both) bench_kwin; bench_sway ;;
  *) echo "usage: wayland-shortcut-bench.sh [rounds] [screen.png] [kwin|sway|both]" >&2; exit 2 ;;
esac
