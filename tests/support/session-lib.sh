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
  local dir=$1 pids p i alive
  pids=$(with_descendants $(cat "$dir"/pids 2>/dev/null || true))
  for p in $pids; do kill "$p" 2>/dev/null || true; done
  for i in $(seq 100); do
    alive=0
    for p in $pids; do kill -0 "$p" 2>/dev/null && alive=1; done
    [ $alive = 0 ] && return 0
    sleep 0.05
  done
  for p in $pids; do kill -KILL "$p" 2>/dev/null || true; done
  for i in $(seq 40); do
    alive=0
    for p in $pids; do kill -0 "$p" 2>/dev/null && alive=1; done
    [ $alive = 0 ] && return 0
    sleep 0.05
  done
}

# Waits up to 30 s for a condition; fails the start instead of hanging.
wait_for() { local i; for i in $(seq 600); do "$@" >/dev/null 2>&1 && return 0; sleep 0.05; done; echo "timed out waiting for: $*" >&2; exit 1; }
