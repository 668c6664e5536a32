#!/usr/bin/env bash
# Builds pounce-make-ui-art and (re)draws the UI's pictures in content/textures/ui/. The pictures
# are committed; run this again after changing the generator.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset default >/dev/null
cmake --build --preset default -j 4 --target pounce-make-ui-art
rm -f content/textures/ui/*.png
./build/default/pounce-make-ui-art content/textures/ui
