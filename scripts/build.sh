#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures and builds Orvel into build/ (Release with debug info), with its
# tests and benches unless ORVEL_BUILD_TESTING=OFF.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVEL_BUILD_DIR:-$root/build}
gen=()
if command -v ninja >/dev/null 2>&1; then gen=(-G Ninja); fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake "$build" -DBUILD_TESTING="${ORVEL_BUILD_TESTING:-ON}" >/dev/null
cmake --build "$build" -j "$(nproc)"
