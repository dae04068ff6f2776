#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How far `orvel capture --full-screen` is from scrot + convert and from the
# one-process limit (bench/one_process_limit.cpp: the same grab, scaling and
# encode in one process, no PNG in between), in one alternating run per
# screen size on Xvfb showing the reference screen: 2880x1800, then
# 1920x1080 (the reference scaled to cover it, centre cropped). Prints the
# medians, the medians of the per-round ratios with their targets, and the
# peak memory of the capture tool and of `orvel capture` with theirs:
#  - orvel / scrot+convert <= 0.12 at 2880x1800, <= 0.15 at 1920x1080
#  - orvel / limit         <= 1.6
#  - peak RSS of orvel-capture  <= 3 bytes per screen pixel + 4 MiB
#  - peak RSS of orvel capture  <= 32 MiB
# Usage: bash bench/gap-bench.sh [rounds] [screen.png]   (after scripts/build.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${ORVEL_BUILD_DIR:-$root/build}/bin
rounds=${1:-11}
screen=${2:-$root/../shared/bench/screen-2880x1800.png}
[[ -r $screen ]] || { echo "no reference screen at $screen (bench/make-screen.sh in shared/ makes one)" >&2; exit 1; }
for t in Xvfb display compare scrot convert /usr/bin/time; do
  command -v "$t" >/dev/null || { echo "missing $t (bash scripts/deps.sh installs it)" >&2; exit 1; }
done
for b in orvel orvel-capture orvel-one-process-limit; do
  [[ -x $bin/$b ]] || { echo "missing $bin/$b (cmake --build build --target $b)" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
# Stops, by PID, whatever the size in hand started, last started first: the
# viewer goes before its X server.
stop_all() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  pids=()
}
cleanup() { stop_all; rm -rf "$work"; }
trap cleanup EXIT

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME/Pictures" "$work/run"; chmod 700 "$work/run"; export XDG_RUNTIME_DIR=$work/run
captures=$HOME/Pictures/Orvel

# Microseconds of one run, taken in the shell itself: no extra process inside
# the timed span.
us() {
  local s=$EPOCHREALTIME e
  "$@" >/dev/null 2>"$work/err" || { echo "$* failed: $(cat "$work/err")" >&2; exit 1; }
  e=$EPOCHREALTIME
  echo $(( (10#${e%.*} - 10#${s%.*}) * 1000000 + 10#${e#*.} - 10#${s#*.} ))
}
median() { sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
# What capture-bench.sh times as the reference: grab to PNG, then shrink and encode.
reference() { scrot -o "$work/ref-raw.png" && convert "$work/ref-raw.png" -resize 1800x1800 -quality 72 "$work/ref.jpg"; }
orvel_capture() { "$bin/orvel" capture --full-screen; }
limit() { "$bin/orvel-one-process-limit" "$work/limit.jpg"; }
range() { sort -g "$1" | awk 'NR == 1 {lo = $1} {hi = $1} END {printf "%.3f-%.3f", lo, hi}'; }
verdict() { awk -v v="$1" -v t="$2" 'BEGIN {print (v <= t ? "ok" : "MISSED")}'; }

run_size() {  # width height picture target-vs-reference
  local w=$1 h=$2 picture=$3 target_ref=$4 target_limit=1.6 i k
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 "${w}x${h}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
  pids+=($!)
  exec 3>&-
  for _ in $(seq 200); do [[ -s $work/display ]] && break; sleep 0.05; done
  export DISPLAY=:$(head -n1 "$work/display")
  # Edge to edge, no window manager: no decorations.
  display -geometry +0+0 -immutable -borderwidth 0 "$picture" &
  pids+=($!)
  sleep 3
  "$bin/orvel-capture" -x "$work/shown.png"
  compare -metric AE "$work/shown.png" "$picture" null: 2>/dev/null \
    || { echo "the ${w}x${h} screen does not show $picture" >&2; exit 1; }
  rm -f "$work/shown.png"

  # One untimed run of each first: files cached, libraries mapped.
  reference >/dev/null 2>&1; orvel_capture >/dev/null 2>&1; limit >/dev/null 2>&1
  rm -rf "$captures"
  local names=(reference orvel_capture limit)
  : >"$work/t-reference"; : >"$work/t-orvel_capture"; : >"$work/t-limit"; : >"$work/r-ref"; : >"$work/r-limit"
  for ((i = 0; i < rounds; i++)); do
    # Each round starts with the next one of the three, so neither drift nor
    # the order favours any.
    for k in 0 1 2; do
      local n=${names[$(( (i + k) % 3 ))]}
      us "$n" >>"$work/t-$n"
    done
    rm -rf "$captures"
    local tr to tl
    tr=$(tail -n1 "$work/t-reference"); to=$(tail -n1 "$work/t-orvel_capture"); tl=$(tail -n1 "$work/t-limit")
    awk -v a="$to" -v b="$tr" 'BEGIN {printf "%.4f\n", a / b}' >>"$work/r-ref"
    awk -v a="$to" -v b="$tl" 'BEGIN {printf "%.4f\n", a / b}' >>"$work/r-limit"
  done
  local m_ref m_orvel m_limit r_ref r_limit
  m_ref=$(median <"$work/t-reference"); m_orvel=$(median <"$work/t-orvel_capture"); m_limit=$(median <"$work/t-limit")
  r_ref=$(median <"$work/r-ref"); r_limit=$(median <"$work/r-limit")

  # Peak memory. GNU time reports the child's peak, or a reaped descendant's
  # when larger: for `orvel capture` the larger of the program and its tool.
  local rss_tool rss_orvel rss_limit
  /usr/bin/time -f '%M' -o "$work/rss" "$bin/orvel-capture" -x -R "0,0,$w,$h" "$work/raw.png"
  rss_tool=$(cat "$work/rss")
  /usr/bin/time -f '%M' -o "$work/rss" "$bin/orvel" capture --full-screen >"$work/stored"
  rss_orvel=$(cat "$work/rss")
  /usr/bin/time -f '%M' -o "$work/rss" "$bin/orvel-one-process-limit" "$work/limit.jpg"
  rss_limit=$(cat "$work/rss")
  # The limit only means something while it makes the very same file.
  local same=no
  cmp -s "$(head -n1 "$work/stored")" "$work/limit.jpg" && same=yes
  rm -rf "$captures"
  local tool_target_kib=$(( (w * h * 3 + 1023) / 1024 + 4096 ))

  printf "== %dx%d, %d rounds (alternating)\n" "$w" "$h" "$rounds"
  awk -v r="$m_ref" -v o="$m_orvel" -v l="$m_limit" 'BEGIN {
    printf "scrot + convert (median)           %7.1f ms\n", r / 1000
    printf "orvel capture --full-screen        %7.1f ms\n", o / 1000
    printf "one-process limit (median)         %7.1f ms\n", l / 1000
  }'
  printf "orvel / scrot+convert (median of rounds)  %.3f   (target <= %s) %s   rounds %s\n" "$r_ref" "$target_ref" \
    "$(verdict "$r_ref" "$target_ref")" "$(range "$work/r-ref")"
  printf "orvel / limit (median of rounds)          %.3f   (target <= %s) %s   rounds %s\n" "$r_limit" "$target_limit" \
    "$(verdict "$r_limit" "$target_limit")" "$(range "$work/r-limit")"
  awk -v t="$rss_tool" -v tt="$tool_target_kib" -v o="$rss_orvel" -v l="$rss_limit" \
      -v vt="$(verdict "$rss_tool" "$tool_target_kib")" -v vo="$(verdict "$rss_orvel" 32768)" 'BEGIN {
    printf "peak RSS orvel-capture             %7.1f MiB   (target <= 3 B/pixel + 4 MiB = %.1f) %s\n", t / 1024, tt / 1024, vt
    printf "peak RSS orvel capture             %7.1f MiB   (target <= 32) %s\n", o / 1024, vo
    printf "peak RSS one-process limit         %7.1f MiB\n", l / 1024
  }'
  printf "limit JPEG byte-identical to orvel's:  %s\n" "$same"
  stop_all
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
run_size 2880 1800 "$screen" 0.12
# The same screen at the common size: scaled to cover it, the middle kept.
convert "$screen" -resize '1920x1080^' -gravity center -extent 1920x1080 "$work/screen-1920x1080.png"
run_size 1920 1080 "$work/screen-1920x1080.png" 0.15
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
