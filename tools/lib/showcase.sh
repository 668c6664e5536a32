# Sourced by the tools that play one showcase scene alone.
#
# showcase_content NAME DIR TOOL: makes DIR a content folder that plays tools/showcase/NAME.json
# alone: links to every part of content/ but the scenes, and a scenes/ folder holding that scene
# and a build list naming it. Without such a scene, says so as TOOL and fails.
showcase_content() {
  local name=$1 dir=$2 tool=$3 part
  if [ ! -f "tools/showcase/$name.json" ]; then
    echo "$tool: no scene tools/showcase/$name.json" >&2
    return 1
  fi
  mkdir -p "$dir/scenes"
  for part in content/*; do
    [ "$(basename "$part")" = scenes ] || ln -s "$PWD/$part" "$dir/"
  done
  cp "tools/showcase/$name.json" "$dir/scenes/"
  printf '{ "scenes": ["%s"] }\n' "$name" >"$dir/scenes/BuildList.json"
}

# play_showcase DIR PROGRAM SECONDS SCRATCH NAME [--set KEY=VALUE...]: plays the content folder DIR
# with the game binary PROGRAM in a virtual 1280x720 display for SECONDS of frame clock, silently,
# with a store of its own in SCRATCH, its output in SCRATCH/NAME.out and SCRATCH/NAME.err.
play_showcase() {
  local dir=$1 program=$2 seconds=$3 scratch=$4 name=$5
  shift 5
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" "$program" --content "$dir" \
    --seconds "$seconds" --set "store.path=$scratch/progress.db" "$@" \
    >"$scratch/$name.out" 2>"$scratch/$name.err" || true
}
