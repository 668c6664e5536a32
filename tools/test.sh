#!/usr/bin/env bash
# Builds Pounce and runs every test: a short run of each fuzz target (tools/fuzz.sh), then the
# normal build and its tests, then the AddressSanitizer + UndefinedBehaviorSanitizer build and its
# tests. Installs what the project needs first, when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/bootstrap.sh
jobs=$(nproc)
echo "== fuzz: five seconds per target"
./tools/fuzz.sh --seconds 5
for preset in default asan; do
  echo "== $preset: build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
done
