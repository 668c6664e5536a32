#!/usr/bin/env bash
# Peak memory of the game, measured with /usr/bin/time -v (maximum resident set size), after
# building the default preset.
#
#   ./tools/measure_memory.sh [SECONDS]
#       A busy headless run: starts the dev backend on a free loopback port and runs the game
#       through tests/app/data/busy_run.script (ads, pauses, cross promotion, the promoted apps'
#       pictures loading) for SECONDS of game time (default 600).
#   ./tools/measure_memory.sh --autoplay [LEVEL]
#       The autoplay player through every level (or only LEVEL, 1 to 8), headless and then in a
#       virtual 1280x720 window (xvfb-run, no sound device), each from a store of its own.
#
# Each run prints its maximum resident set size, its wall time and its exit status; the autoplay
# runs also their summary lines. POUNCE=<binary> measures another build.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=busy
seconds=600
level=""
if [ "${1:-}" = "--autoplay" ]; then
  mode=autoplay
  level=${2:-}
elif [ -n "${1:-}" ]; then
  seconds=$1
fi

./tools/bootstrap.sh
cmake --preset default >/dev/null
cmake --build --preset default -j 4 --target pounce pounce-backend >/dev/null
pounce=${POUNCE:-./build/default/pounce}

scratch=$(mktemp -d)
backend_pid=""
. ./tools/lib/backend.sh
cleanup() {
  stop_backend_process
  rm -rf "$scratch"
}
trap cleanup EXIT

# report NAME STATUS: the peak and wall time of the run timed into $scratch/NAME.time.
report() {
  local name=$1 status=$2 rss wall mib
  rss=$(sed -n 's/^\s*Maximum resident set size (kbytes): //p' "$scratch/$name.time")
  wall=$(sed -n 's/^\s*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$scratch/$name.time")
  mib=$(awk -v kb="$rss" 'BEGIN { printf "%.1f", kb / 1024 }')
  echo "measure_memory: $name: maximum resident set size $rss kB ($mib MiB), wall time $wall, exit status $status"
}

# autoplay NAME [PREFIX...]: one autoplay run under /usr/bin/time, started through PREFIX (the
# virtual display), headless when there is none; its status.
autoplay() {
  local name=$1 status=0
  shift
  local args=(--autoplay --set "store.path=$scratch/$name.db")
  [ -n "$level" ] && args+=(--level "$level")
  [ $# -eq 0 ] && args+=(--headless)
  "$@" /usr/bin/time -v -o "$scratch/$name.time" "$pounce" "${args[@]}" \
    >"$scratch/$name.out" 2>"$scratch/$name.err" || status=$?
  grep '^autoplay:' "$scratch/$name.out" | sed 's/^/  /' || true
  report "$name" "$status"
  return "$status"
}

if [ "$mode" = autoplay ]; then
  status=0
  autoplay headless || status=$?
  if command -v xvfb-run >/dev/null; then
    # Only the game is timed, not the virtual display's server.
    autoplay window env SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" || status=$?
  else
    echo "measure_memory: no xvfb-run, so no window run" >&2
  fi
  exit "$status"
fi

start_backend "$scratch"
if [ -z "$port" ]; then
  echo "measure_memory: the dev backend did not start" >&2
  cat "$scratch/requests.log" >&2
  exit 1
fi
base="http://127.0.0.1:$port"

# A store of its own, so the measurement neither reads nor changes the player's progress.
status=0
/usr/bin/time -v -o "$scratch/busy.time" "$pounce" --headless --seconds "$seconds" \
  --script tests/app/data/busy_run.script --set "store.path=$scratch/progress.db" \
  --set "ads.base_url=$base/AdsMediation/" --set "analytics.base_url=$base/MarloAnalytics/" \
  --set "crosspromo.base_url=$base/CrossPromotion/" >"$scratch/out" 2>"$scratch/err" || status=$?

if [ -s "$scratch/err" ]; then
  echo "measure_memory: the game's error log:" >&2
  sed 's/^/  /' "$scratch/err" >&2
fi
echo "measure_memory: $seconds s of game time, $(grep -c . "$scratch/out") log lines, exit status $status"
report busy "$status"
exit "$status"
