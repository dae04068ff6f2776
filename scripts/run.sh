#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building and running need (not the tests' programs), builds
# Orvel without its tests and starts it with the given arguments. In a Plasma
# session it first gives the build's executables KWin's grants
# (scripts/kwin-grants.sh: user-level desktop entries, KDE's index refreshed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${ORVEL_SKIP_DEPS:-0}" != 1 ]; then
  bash "$root/scripts/deps.sh" run
fi
ORVEL_BUILD_TESTING=OFF bash "$root/scripts/build.sh" >&2
bin=${ORVEL_BUILD_DIR:-$root/build}/bin
# In a Plasma session, KWin's screenshot and keystroke grants for this
# build's program and capture tool, as an installed Orvel's entries give them.
case ":${XDG_CURRENT_DESKTOP:-}:" in
  *:KDE:*) bash "$root/scripts/kwin-grants.sh" "$bin" >&2 ;;
esac
exec "$bin/orvel" "$@"
