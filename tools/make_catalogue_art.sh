#!/usr/bin/env bash
# Builds pounce-make-art and (re)draws the promoted apps' icons and full-screen pictures of the dev
# backend, for every app of content/backend/CrossPromotion/MoreApps.json but this game itself.
# The pictures are committed; run this again after changing the catalogue.
set -euo pipefail
cd "$(dirname "$0")/.."

folder=content/backend/CrossPromotion
package=$(sed -n 's/^[[:space:]]*app\.package_id[[:space:]]*=[[:space:]]*\([^[:space:]#]*\).*/\1/p' content/settings.cfg)

cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target pounce-make-art
rm -f "$folder"/Icons/*.png "$folder"/Interstitials/*.jpg
./build/default/pounce-make-art "$folder" ${package:+--except "$package"}
