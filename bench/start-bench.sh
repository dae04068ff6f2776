#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up cost of the command line: `orvel --version` and `orvel defaults
# read` against /bin/true, in one alternating run so that drift hits all alike.
# Prints the median wall time of each (fork + exec + run + exit, measured by
# the shell) and the medians of the per-round differences to /bin/true.
# Usage: bash bench/start-bench.sh [rounds] [other-orvel]   (after scripts/build.sh)
# With other-orvel (another build's bin/orvel) its figures are printed beside.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
orvel=${ORVEL_BUILD_DIR:-$root/build}/bin/orvel
rounds=${1:-100}
other=${2:-}
[[ -x $orvel ]] || { echo "no $orvel: build first (bash scripts/build.sh)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A settings file of its own, so that the user's is neither read nor changed.
export HOME=$work XDG_CONFIG_HOME=$work/.config
unset DISPLAY WAYLAND_DISPLAY

# Microseconds of one run, from the shell's own clock (no process of its own).
us() {
  local s e
  s=$EPOCHREALTIME; "$@" >/dev/null 2>&1 || true; e=$EPOCHREALTIME
  echo $(( (${e/./} - ${s/./}) ))
}

cases=(true version defaults)
run_case() {
  local bin=$1 what=$2
  case $what in
    true) us /bin/true ;;
    version) us "$bin" --version ;;
    defaults) us "$bin" defaults read ;;
  esac
}
binaries=("$orvel"); [[ -n $other ]] && binaries+=("$other")

for ((i = 0; i < rounds; i++)); do
  for b in "${!binaries[@]}"; do
    for c in "${cases[@]}"; do
      [[ $c == true && $b -gt 0 ]] && continue
      run_case "${binaries[$b]}" "$c" >>"$work/$b-$c"
    done
  done
done

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
printf 'rounds %d (alternating); wall time, median\n' "$rounds"
printf '  /bin/true                 %7.2f ms\n' "$(median <"$work/0-true" | awk '{print $1 / 1000}')"
for b in "${!binaries[@]}"; do
  printf '%s\n' "${binaries[$b]}"
  for c in version defaults; do
    m=$(median <"$work/$b-$c")
    d=$(paste "$work/$b-$c" "$work/0-true" | awk '{print $1 - $2}' | median)
    label=$([[ $c == version ]] && echo "orvel --version" || echo "orvel defaults read")
    printf '  %-24s  %7.2f ms   (%.2f ms over /bin/true)\n' "$label" "$(awk -v m="$m" 'BEGIN {print m / 1000}')" \
      "$(awk -v d="$d" 'BEGIN {print d / 1000}')"
  done
  printf '  libraries loaded          %d\n' "$(LD_DEBUG=files "${binaries[$b]}" --version 2>&1 >/dev/null | grep -c 'file=.*needed by')"
done
