#!/usr/bin/env bash
# Builds pounce-make-creatures and (re)makes the hero, the enemy, the ally and the intro's parachute
# and plane in content/models/. The models are committed; run this again after changing the
# generator.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset default >/dev/null
cmake --build --preset default -j 4 --target pounce-make-creatures
./build/default/pounce-make-creatures content/models
