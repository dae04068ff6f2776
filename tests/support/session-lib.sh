# SPDX-License-Identifier: MIT
# Shared by the headless desktop scripts beside this file (sourced).

# The given processes and everything they started (bus-activated portals,
# Xwayland…), children first seen before any of them is signalled.
with_descendants() {
  local p
  for p in "$@"; do
    echo "$p"
    with_descendants $(pgrep -P "$p" 2>/dev/null || true)
  done
}

# Ends the processes a session's start listed in DIR/pids and all they
# started, and waits until they are gone, before the caller removes the
# folder they write in. A desktop too busy to honour TERM in 5 s is killed.
stop_session() {
  local dir=$1 pids p
  pids=$(with_descendants $(cat "$dir"/pids 2>/dev/null || true))
  for p in $pids; do kill "$p" 2>/dev/null || true; done
  all_gone 100 $pids && return 0
  for p in $pids; do kill -KILL "$p" 2>/dev/null || true; done
  all_gone 40 $pids || true
}

# Waits up to N times 50 ms until none of the processes is left.
all_gone() {
  local tries=$1 p i alive; shift
  for i in $(seq "$tries"); do
    alive=0
    for p in "$@"; do kill -0 "$p" 2>/dev/null && alive=1; done
    [ $alive = 0 ] && return 0
    sleep 0.05
  done
  return 1
}

# Waits up to 30 s for a condition; fails the start instead of hanging.
wait_for() { local i; for i in $(seq 600); do "$@" >/dev/null 2>&1 && return 0; sleep 0.05; done; echo "timed out waiting for: $*" >&2; exit 1; }

# service_up NAME LOG TRIES CMD...: waits up to TRIES times 50 ms for CMD to
# succeed; else says which service did not come up (a portal backend that
# crashed, a compositor that refused) with the end of its log, and fails.
service_up() {
  local name=$1 log=$2 tries=$3 i; shift 3
  for i in $(seq "$tries"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.05; done
  echo "$name did not come up; the end of $log:" >&2
  tail -n 12 "$log" 2>/dev/null | sed 's/^/  /' >&2
  return 1
}

# A start that stops on a failed command says which, not just that it failed.
trap 'echo "$(basename "$0"): stopped at line $LINENO: $BASH_COMMAND" >&2' ERR
