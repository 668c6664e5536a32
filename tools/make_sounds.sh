#!/usr/bin/env bash
# Builds pounce-make-sounds and (re)synthesises the game's sounds in content/sounds/. The sounds
# are committed; run this again after changing the generator.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset default >/dev/null
cmake --build --preset default -j 4 --target pounce-make-sounds
rm -f content/sounds/*.wav content/sounds/*.ogg
./build/default/pounce-make-sounds content/sounds
