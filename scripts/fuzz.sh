#!/usr/bin/env bash
# scripts/fuzz.sh BUILD SECONDS [TARGET...]
# Runs each fuzz target of the build folder (every one without names) for so many seconds, three at
# a time. Each starts from the files of the data build that its patterns name, the seeds that it
# makes itself, and the corpus that earlier runs kept in BUILD/fuzz/corpus. A finding is kept in
# BUILD/fuzz/findings, to become a regression input under tests/fuzz/TARGET.
set -euo pipefail

build=$(readlink -f "$1")
seconds=$2
shift 2
work=$build/fuzz/run
mkdir -p "$work" "$build/fuzz/corpus" "$build/fuzz/findings"
if symbolizer=$(command -v llvm-symbolizer); then export ASAN_SYMBOLIZER_PATH=$symbolizer; fi

# Fills the seed folder of one target from its line of targets.txt.
seed() {
  local name=$1 pattern folder=$work/$1/seeds
  shift
  rm -rf "$folder"
  mkdir -p "$folder"
  for pattern in "$@"; do
    find "$build/stage" "$build/tools/mkdata/work" -type f -iname "$pattern" \
      -exec cp -t "$folder" --backup=numbered {} +
  done
  KOV_FUZZ_SEEDS=$folder "$build/fuzz/fuzz_$name"
}

# Runs one target; its output goes to its log, which is shown when it finds something.
# Inputs may grow to 64 KiB, or to the size of the target's largest seed, so that a reader of larger
# files sees them whole.
run() {
  local name=$1 corpus=$build/fuzz/corpus/$1 log=$work/$1/log largest
  mkdir -p "$corpus"
  largest=$(find "$work/$name/seeds" -type f -printf '%s\n' | sort -n | tail -n 1)
  ((${largest:-0} > 65536)) || largest=65536
  if "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="$largest" -print_final_stats=1 -artifact_prefix="$build/fuzz/findings/$name-" \
    "$corpus" "$work/$name/seeds" >"$log" 2>&1; then
    echo "$name: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') inputs," \
      "$(ls "$corpus" | wc -l) in the corpus"
  else
    tail -n 60 "$log"
    echo "$name: FOUND a fault; the input is in $build/fuzz/findings"
    return 1
  fi
}
export -f run
export build seconds work

targets=("$@")
while read -r name patterns; do
  if ((${#targets[@]} == 0)) || [[ " ${targets[*]} " == *" $name "* ]]; then
    # shellcheck disable=SC2086
    seed "$name" $patterns
    echo "$name"
  fi
done <"$build/fuzz/targets.txt" | xargs -P 3 -I{} bash -c 'run {}'
