#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building and running need (not the tests' programs), builds
# Orvel without its tests and starts it with the given arguments.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${ORVEL_SKIP_DEPS:-0}" != 1 ]; then
  bash "$root/scripts/deps.sh" run
fi
ORVEL_BUILD_TESTING=OFF bash "$root/scripts/build.sh" >&2
exec "${ORVEL_BUILD_DIR:-$root/build}/bin/orvel" "$@"
