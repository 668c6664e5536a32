#!/usr/bin/env bash
# Builds Pounce and runs the game. Extra arguments go to the game (see README).
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/bootstrap.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target pounce
if [ $# -eq 0 ]; then set -- --headless --seconds 10; fi
exec ./build/default/pounce "$@"
