#!/usr/bin/env bash
# Frame times of the window renderer: builds the default preset, then plays each showcase scene
# named (default: bench) alone in a virtual 1280x720 display, as tools/screenshots.sh does, once at
# each quality level, and prints the median and 99th percentile of the frames' wall times, and of
# the CPU time the game's process (the GL driver's threads with it) spent on each. The first
# frames (loading, compiling shaders, first uploads) are left out. Wall times depend on what else
# runs on the machine, so the line before them gives the cores and load average; CPU times much
# less so.
#
# A name `levelN` (N from 1 to 8) measures the real game instead: the autoplay player plays level
# N from the splash screen on, with the game's own content, and only the frames from the level's
# start (its `level-N-play` event, plus two seconds for the load) count, for SECONDS_PER_RUN
# seconds. The menu's quality slider sets the level as the menu runs, so each run's content has
# the slider set to the level measured.
#
#   ./tools/measure_frames.sh [scene|levelN...]
#   SECONDS_PER_RUN=20 ./tools/measure_frames.sh fight    # longer runs, more frames
#   POUNCE=/elsewhere/pounce ./tools/measure_frames.sh     # another build of the game, unbuilt
#   QUALITIES=2 ./tools/measure_frames.sh level6           # one level only
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${SECONDS_PER_RUN:-12}
qualities=${QUALITIES:-2 3}
skipped=30

pounce=${POUNCE:-}
if [ -z "$pounce" ]; then
  ./tools/bootstrap.sh
  cmake --preset default >/dev/null
  cmake --build --preset default -j 4 --target pounce >/dev/null
  pounce=./build/default/pounce
fi

. ./tools/lib/showcase.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The median and 99th percentile of sorted numbers, one a line.
percentiles() {
  awk '{ t[NR] = $1 } END { printf "median %.1f ms, p99 %.1f ms", t[int((NR - 1) * 0.5) + 1], t[int((NR - 1) * 0.99) + 1] }'
}

# level_content DIR QUALITY: DIR links to every part of content/ but the scenes, whose copy has
# the menu's quality slider where the menu sets QUALITY.
level_content() {
  local dir=$1 quality=$2 part
  mkdir -p "$dir"
  for part in content/*; do
    [ "$(basename "$part")" = scenes ] || ln -s "$PWD/$part" "$dir/"
  done
  cp -r content/scenes "$dir/"
  python3 - "$dir/scenes/Menu.json" "$quality" <<'PY'
import json, sys
path, quality = sys.argv[1], int(sys.argv[2])
scene = json.load(open(path))
def walk(entry):
    for component in entry.get("components", []):
        if entry.get("name") == "Quality" and component.get("type") == "Slider":
            # The menu reads a value in (0, 0.5) as level 2 and any other as level 3.
            component["fields"]["value"] = 0.25 if quality == 2 else 1.0
            return True
    return any(walk(child) for child in entry.get("children", []))
if not any(walk(root) for root in scene["objects"]):
    sys.exit("measure_frames: no quality slider in " + path)
json.dump(scene, open(path, "w"))
PY
}

[ $# -eq 0 ] && set -- bench
echo "measure_frames: $(nproc) cores, load average $(cut -d ' ' -f 1-3 /proc/loadavg)"
status=0
for name in "$@"; do
  content="$scratch/$name"
  level=
  if [[ $name =~ ^level([1-8])$ ]]; then
    level=${BASH_REMATCH[1]}
  elif ! showcase_content "$name" "$content" measure_frames; then
    status=1
    continue
  fi
  for quality in $qualities; do
    times="$scratch/$name-$quality.txt"
    if [ -n "$level" ]; then
      rm -rf "$content"
      level_content "$content" "$quality"
      # Every level open, as a player who has won the ones before it finds them.
      python3 -c 'import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL)")
db.execute("INSERT OR REPLACE INTO kv VALUES (?, ?)", ("Unlocked_Levels", 8))
db.commit()' "$scratch/progress.db"
      # The splash screen and the menus take some 20 s of the autoplay player's clicking.
      SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" "$pounce" --content "$content" \
        --autoplay --level "$level" --seconds "$((seconds + 40))" --set "store.path=$scratch/progress.db" \
        --set render.stats=true --set "render.frame_times=$times" \
        >"$scratch/$name.out" 2>"$scratch/$name.err" || true
      rm -f "$scratch"/progress.db*
      # The window logs its figures once a second, so the lines before the level's start event
      # count its seconds.
      start=$(awk -v event="EVENT: level-$level-play" '/^render:/ { n++ } index($0, event) { print n + 2; exit }' \
        "$scratch/$name.out")
      if [ -z "$start" ]; then
        echo "measure_frames: $name at quality $quality never started the level" >&2
        status=1
        continue
      fi
      awk -v from="$start" -v upto="$((start + seconds))" \
        '{ clock += $1 / 1000 } clock > from && clock <= upto' "$times" >"$times.kept"
      # The ads' and analytics' servers are not there: their failed connections spoil no run.
      grep -v "^MarloLogsManager: .*Couldn't connect to server" "$scratch/$name.err" \
        >"$scratch/$name.problems" || true
      mv "$scratch/$name.problems" "$scratch/$name.err"
    else
      play_showcase "$content" "$pounce" "$seconds" "$scratch" "$name" \
        --set "render.quality=$quality" --set "render.frame_times=$times"
      tail -n "+$((skipped + 1))" "$times" >"$times.kept"
    fi
    if [ -s "$scratch/$name.err" ] || [ ! -s "$times" ]; then
      echo "measure_frames: $name at quality $quality failed" >&2
      cat "$scratch/$name.err" >&2
      status=1
      continue
    fi
    frames=$(wc -l <"$times.kept")
    if [ "$frames" -eq 0 ]; then
      echo "$name quality $quality: too few frames"
      continue
    fi
    wall=$(cut -d ' ' -f 1 "$times.kept" | sort -g | percentiles)
    cpu=$(cut -d ' ' -f 2 "$times.kept" | sort -g | percentiles)
    echo "$name quality $quality: $frames frames, wall $wall; CPU $cpu"
  done
  rm -rf "$content"
done
exit "$status"
