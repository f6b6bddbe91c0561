#!/usr/bin/env bash
# Builds the libFuzzer harnesses of Tests/Fuzz (into build-clang/) and runs each for the given number of seconds
# (default 15), all at once, over its committed seeds and what earlier runs found. A crash, a sanitizer report,
# a broken property or an input that takes more than 10 s fails the run; the input is kept in
# build-clang/Tests/Fuzz/findings/ and the harness's log printed.
#   scripts/fuzz.sh 1800    a longer run, half an hour per harness
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-15}"

scripts/build-clang.sh --target corvelle_fuzzers

out=build-clang/Tests/Fuzz
mkdir -p "$out/findings"
names=()
pids=()
for source in Tests/Fuzz/*Fuzz.cpp; do
  name="$(basename "$source" .cpp)"
  mkdir -p "$out/corpus/$name"
  # New inputs go to the first folder; the committed seeds stay as they are.
  "$out/$name" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$out/findings/$name-" "$out/corpus/$name" "Tests/Fuzz/corpus/$name" \
      >"$out/$name.log" 2>&1 &
  names+=("$name")
  pids+=($!)
done

failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "${names[$i]}: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$out/${names[$i]}.log" | grep -o '[0-9]*$') runs"
  else
    echo "${names[$i]} failed:"
    tail -n 60 "$out/${names[$i]}.log"
    failed=1
  fi
done
exit "$failed"
