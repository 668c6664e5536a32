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
. ./tools/lib/backend.sh
cleanup() {
  stop_backend_process
  rm -rf "$scratch"
}
trap cleanup EXIT

start_backend "$scratch"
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
