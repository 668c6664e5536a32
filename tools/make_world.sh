#!/usr/bin/env bash
# Builds pounce-make-world and (re)generates the world's models in content/models/{map,props,fx}/.
# The models are committed; run this again after changing the generator. The table it prints goes
# into content/models/README.md.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset default >/dev/null
cmake --build --preset default -j 4 --target pounce-make-world >/dev/null
rm -f content/models/map/*.glb content/models/props/*.glb content/models/fx/*.glb
./build/default/pounce-make-world content/models
