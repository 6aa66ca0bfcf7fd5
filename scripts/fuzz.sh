#!/usr/bin/env bash
# Builds the fuzz targets in fuzz/ with clang and runs each for the seconds given
# (20 by default), starting from the seed corpus in fuzz/corpus/. Fails on the first
# crash, leak or broken rule; the input that did it lands in build-fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
build_dir=$PWD/build-fuzz

cmake -S fuzz -B "$build_dir" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"

for target in address_fixup dir_lister; do
  # New inputs go to the build folder; the seed corpus in the tree stays as written.
  corpus=$build_dir/corpus/$target
  crashes=$build_dir/crashes/$target
  mkdir -p "$corpus" "$crashes"
  echo "fuzzing $target for $seconds s"
  "$build_dir/${target}_fuzzer" "$corpus" "$PWD/fuzz/corpus/$target" \
    -max_total_time="$seconds" -artifact_prefix="$crashes/" -print_final_stats=1 \
    2>"$build_dir/$target.log" || {
    tail -n 40 "$build_dir/$target.log" >&2
    echo "$target: failed; the input is in $crashes/" >&2
    exit 1
  }
  grep -E '^(Done|stat::number_of_executed_units)' "$build_dir/$target.log" || true
done
