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
  content="$scratch/$name"
  if ! showcase_content "$name" "$content" measure_frames; then
    status=1
    continue
  fi
  for quality in 2 3; do
    times="$scratch/$name-$quality.txt"
    play_showcase "$content" "$pounce" "$seconds" "$scratch" "$name" \
      --set "render.quality=$quality" --set "render.frame_times=$times"
    if [ -s "$scratch/$name.err" ] || [ ! -s "$times" ]; then
      echo "measure_frames: $name at quality $quality failed" >&2
      cat "$scratch/$name.err" >&2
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
