#!/usr/bin/env bash
# Builds the libFuzzer targets (the "fuzz" preset: clang 14, address and undefined sanitizers) and runs
# each for SKYWARD_FUZZ_SECONDS seconds (default 60), side by side, starting from its seed corpus in
# fuzz/corpus/<target>/. The seeds are only read; inputs found on the way go to a scratch corpus. A
# crash leaves its input in <build>/artifacts/<target>/ and fails the run.
set -uo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build/fuzz}
seconds=${SKYWARD_FUZZ_SECONDS:-60}
jobs=${SKYWARD_FUZZ_JOBS:-$(nproc)}

cmake --preset fuzz -B "$build_dir" >/dev/null || exit 1
cmake --build "$build_dir" --target fuzz_targets -j "$jobs" || exit 1

mapfile -t targets < <(cd fuzz/corpus && ls -d fuzz_* | sort)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$scratch/$target" "$build_dir/artifacts/$target"
  "$build_dir/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build_dir/artifacts/$target/" "$scratch/$target" "fuzz/corpus/$target" \
    >"$scratch/$target.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz: $target: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$scratch/$target.log" | tr -s ' ')"
  else
    status=1
    echo "fuzz: $target FAILED; input kept in $build_dir/artifacts/$target/" >&2
    tail -n 40 "$scratch/$target.log" >&2
  fi
  # The fuzzer's own scratch folder (fuzz/FuzzScratch.h); libFuzzer ends without running exit handlers.
  rm -rf "/dev/shm/skyward-fuzz-${pids[$i]}" "${TMPDIR:-/tmp}/skyward-fuzz-${pids[$i]}"
done
exit $status
