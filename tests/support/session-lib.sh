# Shared by the headless desktop scripts beside this file (sourced).

# Ends the processes a session's start listed in DIR/pids, and waits until
# they are gone, before the caller removes the folder they write in.
stop_session() {
  local dir=$1 pids p i alive
  pids=$(cat "$dir"/pids 2>/dev/null || true)
  for p in $pids; do kill "$p" 2>/dev/null || true; done
  for i in $(seq 100); do
    alive=0
    for p in $pids; do kill -0 "$p" 2>/dev/null && alive=1; done
    [ $alive = 0 ] && break
    sleep 0.05
  done
}

# Waits up to 30 s for a condition; fails the start instead of hanging.
wait_for() { local i; for i in $(seq 600); do "$@" >/dev/null 2>&1 && return 0; sleep 0.05; done; echo "timed out waiting for: $*" >&2; exit 1; }
