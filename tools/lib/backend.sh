# Sourced by the tools that run the game against the dev backend.
#
# start_backend DIR: starts build/default/pounce-backend on a free loopback port, its stdout in
# DIR/backend.out and its request log in DIR/requests.log; sets backend_pid, and port once the
# backend accepts connections (empty when it did not start).
start_backend() {
  local dir=$1 line
  ./build/default/pounce-backend --port 0 >"$dir/backend.out" 2>"$dir/requests.log" &
  backend_pid=$!
  port=""
  # The backend prints its address as its first line once it accepts connections.
  for _ in $(seq 100); do
    line=$(head -n 1 "$dir/backend.out" 2>/dev/null || true)
    port=$(printf '%s' "$line" | sed -n 's|^pounce-backend: listening on http://127\.0\.0\.1:\([0-9]*\)/$|\1|p')
    [ -n "$port" ] && return 0
    kill -0 "$backend_pid" 2>/dev/null || return 0
    sleep 0.05
  done
}

# stop_backend_process: ends the backend started by start_backend, if any.
stop_backend_process() {
  if [ -n "${backend_pid:-}" ]; then
    kill "$backend_pid" 2>/dev/null || true
    wait "$backend_pid" 2>/dev/null || true
  fi
}
