#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Time of `orvel-capture -l` for a large window that another one partly
# covers, under openbox on a 2880x1800 Xvfb: read from the screen (no
# compositing manager) and from the window's own pixmap (xcompmgr running).
# Prints the median of each, in milliseconds, PNG writing included.
# Usage: bash bench/window-capture-bench.sh [rounds]   (after scripts/build.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${ORVEL_BUILD_DIR:-$root/build}/bin
rounds=${1:-9}
for t in Xvfb openbox xcompmgr xdotool convert; do
  command -v "$t" >/dev/null || { echo "missing $t (bash scripts/deps.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 2880x1800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display")
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do sleep 0.05; done

window() {  # x y w h r g b: starts one, waits for its first paint
  local log=$work/w-$5-$6-$7
  QT_QPA_PLATFORM=xcb "$bin/orvel-colour-window" "$@" >"$log" 2>/dev/null &
  pids+=($!)
  until grep -q ready "$log" 2>/dev/null; do sleep 0.05; done
}

ms() { local s e; s=$(date +%s%N); "$@" >/dev/null 2>&1; e=$(date +%s%N); echo $(( (e - s) / 1000000 )); }
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
series() { : >"$work/t"; for ((i = 0; i < rounds; i++)); do ms "$bin/orvel-capture" -x -l "$1" "$work/out.png" >>"$work/t"; done; median <"$work/t"; }

# Windows mapped after the compositing manager starts are born redirected,
# so each half of the run gets its own pair.
pair() {  # red of the covered one; sets id
  window 100 100 1600 1000 "$1" 30 40
  window 900 600 1200 900 20 60 210
  id=$(xdotool search --name "^orvel-colour-window $1,30,40\$")
}
# A pixel near the covered window's bottom-right corner, under the other window.
overlap() { convert "$work/out.png" -format '%[fx:int(255*p{w-20,h-20}.r)]' info:; }
pair 200
plain=$(series "$id")
plain_red=$(overlap)
xcompmgr >/dev/null 2>&1 &
pids+=($!)
sleep 1  # xcompmgr owns the screen by then; a benchmark, not a test
pair 201
composited=$(series "$id")
composited_red=$(overlap)

printf "rounds                                  %d\n" "$rounds"
printf "orvel-capture -l, no compositing manager  %s ms (median); covered corner red %s\n" "$plain" "$plain_red"
printf "orvel-capture -l, xcompmgr                %s ms (median); covered corner red %s\n" "$composited" "$composited_red"
