#!/usr/bin/env bash
# Frame times of the window renderer: builds the default preset, then plays each showcase scene
# named (default: bench) alone in a virtual 1280x720 display, as tools/screenshots.sh does, once at
# each quality level, and prints the median and 99th percentile of the frames' wall times, and of
# the CPU time the game's process (the GL driver's threads with it) spent on each. The first
# frames (loading, compiling shaders, first uploads) are left out. Wall times depend on what else
# runs on the machine, so the line before them gives the cores and load average; CPU times much
# less so.
#
#   ./tools/measure_frames.sh [scene...]
#   SECONDS_PER_RUN=20 ./tools/measure_frames.sh fight    # longer runs, more frames
#   POUNCE=/elsewhere/pounce ./tools/measure_frames.sh     # another build of the game, unbuilt
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${SECONDS_PER_RUN:-12}
skipped=30

pounce=${POUNCE:-}
if [ -z "$pounce" ]; then
  ./tools/bootstrap.sh
  cmake --preset default >/dev/null
  cmake --build --preset default -j "$(nproc)" --target pounce >/dev/null
  pounce=./build/default/pounce
fi

. ./tools/lib/showcase.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The median and 99th percentile of sorted numbers, one a line.
percentiles() {
  awk '{ t[NR] = $1 } END { printf "median %.1f ms, p99 %.1f ms", t[int((NR - 1) * 0.5) + 1], t[int((NR - 1) * 0.99) + 1] }'
}

[ $# -eq 0 ] && set -- bench
echo "measure_frames: $(nproc) cores, load average $(cut -d ' ' -f 1-3 /proc/loadavg)"
status=0
for name in "$@"; do
  if [ ! -f "tools/showcase/$name.json" ]; then
    echo "measure_frames: no scene tools/showcase/$name.json" >&2
    status=1
    continue
  fi
  content="$scratch/$name"
  showcase_content "$name" "$content"
  for quality in 2 3; do
    times="$scratch/$name-$quality.txt"
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" "$pounce" \
      --content "$content" --seconds "$seconds" --set "store.path=$scratch/progress.db" \
      --set "render.quality=$quality" --set "render.frame_times=$times" \
      >"$scratch/out" 2>"$scratch/err" || true
    if [ -s "$scratch/err" ] || [ ! -s "$times" ]; then
      echo "measure_frames: $name at quality $quality failed" >&2
      cat "$scratch/err" >&2
      status=1
      continue
    fi
    tail -n "+$((skipped + 1))" "$times" >"$times.kept"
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
