#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The picture mode's PNG: the time to make it for a reader (target <= 60 ms)
# and what offering it adds to the publication (target <= 5 ms), for a
# 1800x1125 capture of the reference screen, on a virtual display.
# Usage: bash bench/clipboard-bench.sh [rounds] [screen.png]   (after scripts/build.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${ORVEL_BUILD_DIR:-$root/build}/bin
rounds=${1:-9}
screen=${2:-$root/../shared/bench/screen-2880x1800.png}
[[ -r $screen ]] || { echo "no reference screen at $screen" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display")
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME"

# The capture as Orvel stores it: scaled to 1800 and encoded by its own encoder.
mkdir -p "$work/out"
out=$("$bin/orvel-encode-bench" "$screen" "$work/out" 1)
capture=$(awk '/^file/ {print $2}' <<<"$out")
"$bin/orvel-clipboard-bench" "$capture" "$rounds"
