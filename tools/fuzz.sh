#!/usr/bin/env bash
# Builds the libFuzzer targets (the "fuzz" preset: clang, AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs each for a while, starting from its seeds in fuzz/corpus/<target>/ and from what earlier
# runs found in build/fuzz/corpus/<target>/. Prints each target's executions; fails when a target
# crashes, leaks, runs out of memory or time, and keeps the input that did it in build/fuzz/crashes/.
#
#   tools/fuzz.sh [--seconds N] [target...]     (default: 10 seconds each, every target)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=10
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds)
      [ $# -ge 2 ] && [[ "$2" =~ ^[1-9][0-9]*$ ]] || { echo "fuzz: --seconds takes a whole number above 0" >&2; exit 2; }
      seconds=$2
      shift 2
      ;;
    -h|--help)
      sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    -*)
      echo "fuzz: unknown option $1" >&2
      exit 2
      ;;
    *)
      targets+=("$1")
      shift
      ;;
  esac
done

# The longest input each target is given: documents and event texts are small, pictures larger.
declare -A max_len=(
  [fuzz_ads_config]=65536
  [fuzz_analytics_config]=65536
  [fuzz_crosspromo_catalogue]=65536
  [fuzz_applovin_event]=4096
  [fuzz_image_decode]=262144
  [fuzz_audio_decode]=65536
  [fuzz_model_decode]=65536
)
# The libFuzzer dictionary of each target, in fuzz/dict/.
declare -A dict=(
  [fuzz_ads_config]=ads_config.dict
  [fuzz_analytics_config]=analytics_config.dict
  [fuzz_crosspromo_catalogue]=crosspromo_catalogue.dict
  [fuzz_applovin_event]=applovin_event.dict
  [fuzz_image_decode]=image.dict
  [fuzz_audio_decode]=audio.dict
  [fuzz_model_decode]=model.dict
)
all=(fuzz_ads_config fuzz_analytics_config fuzz_crosspromo_catalogue fuzz_applovin_event fuzz_image_decode
  fuzz_audio_decode fuzz_model_decode)
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
for target in "${targets[@]}"; do
  [ -n "${max_len[$target]:-}" ] || { echo "fuzz: no target $target (one of: ${all[*]})" >&2; exit 2; }
done

./tools/bootstrap.sh
echo "== fuzz: build"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

build=build/fuzz
mkdir -p "$build/crashes" "$build/logs"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

failed=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  log="$build/logs/$target.log"
  mkdir -p "$corpus"
  echo "== fuzz: $target for ${seconds}s"
  status=0
  # New inputs go to the first folder (the build's), never to the seeds under fuzz/.
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len="${max_len[$target]}" -rss_limit_mb=2048 \
    -timeout=10 -dict="fuzz/dict/${dict[$target]}" -artifact_prefix="$build/crashes/$target-" \
    "$corpus" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  done_line=$(grep -E '^Done [0-9]+ runs in [0-9]+ second' "$log" | tail -n 1 || true)
  if [ "$status" -ne 0 ]; then
    echo "fuzz: $target FAILED (exit $status); its log is $log" >&2
    grep -E '^(==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written to|.*runtime error)' "$log" >&2 || tail -n 30 "$log" >&2
    failed+=("$target")
    continue
  fi
  echo "$target: ${done_line:-no final line from libFuzzer, see $log}"
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}; inputs that crashed are in $build/crashes/" >&2
  exit 1
fi
