#!/usr/bin/env bash
# Draws the README's screenshots: builds the default preset, then runs the game in a virtual
# 1280x720 display once for each showcase scene in tools/showcase/ (or only the scenes named) and
# writes the frame it was told to docs/images/<scene>.png. Each scene plays alone, from a content
# folder of its own: links to every part of content/ but the scenes, and a scenes/ folder holding
# that scene and a build list naming it. The runs keep a store of their own, so no one's progress
# is read or changed. A scene that runs live has a <scene>.settings file beside it, one key=value a
# line, set for its run (window.screenshot_seconds, to photograph it after so long a run).
#
#   ./tools/screenshots.sh [scene...]
set -euo pipefail
cd "$(dirname "$0")/.."

# Seconds of frame clock a run lasts and the frame it is photographed after. A window steps at
# most 0.1 s of clock a frame, so a run of N seconds draws at least 10 N frames. The scenes hold
# their looping clips still and play the others once (the longest, the parachute's, for 2 s), so
# a picture comes out the same every time as long as frame 200 comes after those 2 s: true of
# any machine drawing these scenes at fewer than 100 frames a second.
seconds=25
frame=200

./tools/bootstrap.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target pounce >/dev/null

. ./tools/lib/showcase.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if [ $# -eq 0 ]; then
  for scene in tools/showcase/*.json; do
    set -- "$@" "$(basename "$scene" .json)"
  done
fi

mkdir -p docs/images
status=0
for name in "$@"; do
  content="$scratch/$name"
  if ! showcase_content "$name" "$content" screenshots; then
    status=1
    continue
  fi
  picture="docs/images/$name.png"
  rm -f "$picture"
  own=()
  if [ -f "tools/showcase/$name.settings" ]; then
    while IFS= read -r setting; do
      [ -n "$setting" ] && own+=(--set "$setting")
    done <"tools/showcase/$name.settings"
  fi
  play_showcase "$content" ./build/default/pounce "$seconds" "$scratch" "$name" \
    --set "window.screenshot=$picture" --set "window.screenshot_frame=$frame" "${own[@]}"
  # The scene's own problems (a model, a field or a picture that does not load) spoil the picture.
  if [ -s "$scratch/$name.err" ] || [ ! -f "$picture" ]; then
    echo "screenshots: $name failed" >&2
    cat "$scratch/$name.err" >&2
    status=1
  else
    echo "screenshots: $picture ($(stat -c %s "$picture") bytes)"
  fi
  rm -rf "$content"
done
exit "$status"
