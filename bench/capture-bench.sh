#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Capture pipeline benchmark on the reference 2880x1800 screen under Xvfb.
# Prints the figures and the ratios the pipeline is held to:
#  - `orvel capture --full-screen` end to end vs scrot + convert (target <= 0.2)
#  - JPEG bytes vs an area-average + libjpeg-turbo 4:2:0 q72 encode (within 2 %)
#  - SSIM against the scaled original (>= 0.94)
#  - peak memory of the capture tool (<= 80 MiB) and of the encode (<= 60 MiB)
# Usage: bash bench/capture-bench.sh [rounds] [screen.png]   (after scripts/build.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${ORVEL_BUILD_DIR:-$root/build}/bin
rounds=${1:-5}
screen=${2:-$root/../shared/bench/screen-2880x1800.png}
[[ -r $screen ]] || { echo "no reference screen at $screen (bench/make-screen.sh in shared/ makes one)" >&2; exit 1; }
for t in Xvfb display scrot convert /usr/bin/time; do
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
# Show the reference screen edge to edge (no window manager: no decorations).
display -geometry +0+0 -immutable -borderwidth 0 "$screen" &
pids+=($!)
sleep 3

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME/Pictures" "$work/run"; chmod 700 "$work/run"; export XDG_RUNTIME_DIR=$work/run

ms() { local s e; s=$(date +%s%N); "$@" >/dev/null 2>&1; e=$(date +%s%N); echo $(( (e - s) / 1000000 )); }
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
reference() { scrot -o "$work/ref-raw.png" && convert "$work/ref-raw.png" -resize 1800x1800 -quality 72 "$work/ref.jpg"; }

: >"$work/t-ref"; : >"$work/t-orvel"
for ((i = 0; i < rounds; i++)); do  # alternate, so drift hits both alike
  ms reference >>"$work/t-ref"
  ms "$bin/orvel" capture --full-screen >>"$work/t-orvel"
done
t_ref=$(median <"$work/t-ref"); t_orvel=$(median <"$work/t-orvel")

# One grab kept for the quality and memory figures.
/usr/bin/time -f '%M' -o "$work/rss-tool" "$bin/orvel-capture" -x "$work/raw.png"
mkdir -p "$work/out"
out=$("$bin/orvel-encode-bench" "$work/raw.png" "$work/out" 5)
ours=$(awk '/^file/ {f=$2} END {print f}' <<<"$out")
t_encode=$(awk '/^encode_ms/ {print $2}' <<<"$out" | median)
rss_encode=$(awk '/^peak_rss_kib/ {print $2}' <<<"$out")
rss_tool=$(cat "$work/rss-tool")

# Reference encode of the same picture: area average, libjpeg-turbo 4:2:0 q72.
convert "$work/raw.png" -scale 1800x1800 "$work/scaled.png"
# Huffman tables fitted to the picture, as the capture's encoder does.
convert "$work/scaled.png" -strip -sampling-factor 4:2:0 -quality 72 -define jpeg:optimize-coding=true "$work/area-q72.jpg"
b_ours=$(stat -c %s "$ours"); b_area=$(stat -c %s "$work/area-q72.jpg")
ssim=$("$bin/orvel-ssim" "$ours" "$work/scaled.png")
ssim_ref=$("$bin/orvel-ssim" "$work/ref.jpg" "$work/scaled.png" 2>/dev/null || echo n/a)

awk -v tr="$t_ref" -v to="$t_orvel" -v te="$t_encode" -v bo="$b_ours" -v ba="$b_area" \
    -v s="$ssim" -v sr="$ssim_ref" -v rt="$rss_tool" -v re="$rss_encode" -v n="$rounds" 'BEGIN {
  printf "rounds                         %d (alternating)\n", n
  printf "scrot + convert (median)       %d ms\n", tr
  printf "orvel capture (median)         %d ms\n", to
  printf "  of which encode (median)     %.1f ms\n", te
  printf "time ratio orvel/reference     %.3f   (target <= 0.2)\n", to / tr
  printf "JPEG bytes orvel / area q72    %d / %d = %.3f   (target within 2%%)\n", bo, ba, bo / ba
  printf "SSIM vs scaled original        %s   (target >= 0.94; scrot+convert: %s)\n", s, sr
  printf "peak RSS capture tool          %.1f MiB   (target <= 80)\n", rt / 1024
  printf "peak RSS encode                %.1f MiB   (target <= 60)\n", re / 1024
}'
# The encode's Huffman codings side by side (target: <= 0.98x the standard
# tables' bytes at identical pixels).
grep -A3 '^codings' <<<"$out"
