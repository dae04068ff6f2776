#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz targets with clang in a build folder of their own and runs
# each on its seed corpus for ORVEL_FUZZ_SECONDS (60 by default). Any crash,
# sanitizer report or failed check ends the script with a failure; the input
# that caused it is left in the build folder's fuzz/ directory.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${ORVEL_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${ORVEL_FUZZ_SECONDS:-60}
# A fixed seed makes a failing CI run repeatable here; set another to explore further.
seed=${ORVEL_FUZZ_SEED:-1}
jobs=${ORVEL_FUZZ_JOBS:-2}

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" -DORVEL_FUZZ=ON -DBUILD_TESTING=OFF
cmake --build "$build" -j "$jobs" --target fuzzers

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
status=0
for target in jsoncodec shortcut statusdocument archivepaths; do
  seeds=$root/fuzz/corpus/$target
  # New inputs go to a scratch corpus; the seeds in the repository stay as they are.
  scratch=$build/fuzz/corpus-$target
  mkdir -p "$scratch"
  echo "== fuzz_$target for ${seconds}s"
  if ! (cd "$build/fuzz" && ./fuzz_"$target" -seed="$seed" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 "$scratch" "$seeds"); then
    echo "fuzz_$target FAILED" >&2
    status=1
  fi
done
exit $status
