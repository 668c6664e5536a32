#!/usr/bin/env bash
# Builds Pounce and its dev backend and runs the game against the backend, which serves the maker's
# three servers from content/backend/: in a window where there is a display ($DISPLAY or
# $WAYLAND_DISPLAY), until the window is closed; otherwise headless for ten seconds. Extra arguments
# go to the game instead (see README). When the backend does not come up, the game still runs, on
# the configurations it ships with.
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/bootstrap.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target pounce pounce-backend
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  set -- --headless --seconds 10
fi

scratch=$(mktemp -d)
backend_pid=""
. ./tools/lib/backend.sh
stop_backend() {
  if [ -n "$backend_pid" ]; then
    stop_backend_process
    echo "play: requests served by the dev backend:" >&2
    sed 's/^/  /' "$scratch/requests.log" >&2 || true
  fi
  rm -rf "$scratch"
}
trap stop_backend EXIT

start_backend "$scratch"

servers=()
if [ -n "$port" ]; then
  base="http://127.0.0.1:$port"
  echo "play: dev backend at $base/ (its request log follows when the game ends)" >&2
  servers=(--set "ads.base_url=$base/AdsMediation/"
           --set "analytics.base_url=$base/MarloAnalytics/"
           --set "crosspromo.base_url=$base/CrossPromotion/")
else
  echo "play: the dev backend did not start; the game uses its shipped configurations" >&2
  cat "$scratch/requests.log" >&2 || true
  kill "$backend_pid" 2>/dev/null || true
  backend_pid=""
fi

status=0
./build/default/pounce "${servers[@]}" "$@" || status=$?
exit "$status"
