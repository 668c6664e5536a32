#!/usr/bin/env bash
# Peak memory of a busy headless run: builds the default preset, starts the dev backend on a free
# loopback port, runs the game through tests/app/data/busy_run.script (ads, pauses, cross promotion,
# the promoted apps' pictures loading) for SECONDS of game time (default 600) under /usr/bin/time -v,
# and prints the maximum resident set size and the wall time.
#
#   ./tools/measure_memory.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
./tools/bootstrap.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target pounce pounce-backend >/dev/null

scratch=$(mktemp -d)
backend_pid=""
cleanup() {
  if [ -n "$backend_pid" ]; then
    kill "$backend_pid" 2>/dev/null || true
    wait "$backend_pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# The backend prints its address as its first line once it accepts connections.
./build/default/pounce-backend --port 0 >"$scratch/backend.out" 2>"$scratch/requests.log" &
backend_pid=$!
port=""
for _ in $(seq 100); do
  line=$(head -n 1 "$scratch/backend.out" 2>/dev/null || true)
  port=$(printf '%s' "$line" | sed -n 's|^pounce-backend: listening on http://127\.0\.0\.1:\([0-9]*\)/$|\1|p')
  [ -n "$port" ] && break
  kill -0 "$backend_pid" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$port" ]; then
  echo "measure_memory: the dev backend did not start" >&2
  cat "$scratch/requests.log" >&2
  exit 1
fi
base="http://127.0.0.1:$port"

# A store of its own, so the measurement neither reads nor changes the player's progress.
status=0
/usr/bin/time -v -o "$scratch/time.txt" ./build/default/pounce --headless --seconds "$seconds" \
  --script tests/app/data/busy_run.script --set "store.path=$scratch/progress.db" \
  --set "ads.base_url=$base/AdsMediation/" --set "analytics.base_url=$base/MarloAnalytics/" \
  --set "crosspromo.base_url=$base/CrossPromotion/" >"$scratch/out" 2>"$scratch/err" || status=$?

if [ -s "$scratch/err" ]; then
  echo "measure_memory: the game's error log:" >&2
  sed 's/^/  /' "$scratch/err" >&2
fi
rss=$(sed -n 's/^\s*Maximum resident set size (kbytes): //p' "$scratch/time.txt")
wall=$(sed -n 's/^\s*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$scratch/time.txt")
echo "measure_memory: $seconds s of game time, $(grep -c . "$scratch/out") log lines, exit status $status"
mib=$(awk -v kb="$rss" 'BEGIN { printf "%.1f", kb / 1024 }')
echo "measure_memory: maximum resident set size $rss kB ($mib MiB), wall time $wall"
exit "$status"
