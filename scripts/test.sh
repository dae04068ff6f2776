#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the dependencies, builds Orvel and runs every test. Tests that need
# a display start their own virtual X server (and window manager) and stop it.
# Extra arguments go to ctest, e.g. `bash scripts/test.sh -L unit`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${ORVEL_SKIP_DEPS:-0}" != 1 ]; then
  bash "$root/scripts/deps.sh" test
fi
bash "$root/scripts/build.sh"
build=${ORVEL_BUILD_DIR:-$root/build}
# Tests must not reach the developer's own display, bus or settings.
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
cd "$build"
ctest --output-on-failure --timeout 600 "$@"
