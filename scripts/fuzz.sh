#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset: clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one for the given number of
# seconds (default 60) from its seed corpus. New inputs go to a scratch
# corpus under build/fuzz, never into the tree; a crash leaves its input in
# build/fuzz/findings and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

findings=build/fuzz/findings
mkdir -p "$findings"
# Runs one target from its seeds; its output goes to build/fuzz/<target>.log.
fuzz_target() {
  local seeds=$1 target scratch
  target=$(basename "$seeds")
  scratch="build/fuzz/corpus/$target"
  mkdir -p "$scratch"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "build/fuzz/tests/fuzz/$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/$target-" "$scratch" "$seeds" 2>"build/fuzz/$target.log"
}

# The targets run side by side (each is single-threaded), then report in order.
targets=()
pids=()
for seeds in tests/fuzz/corpus/*/; do
  targets+=("$(basename "$seeds")")
  echo "fuzz: ${targets[-1]} for ${seconds}s"
  fuzz_target "$seeds" &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if ! wait "${pids[$i]}"; then
    echo "fuzz: $target FAILED, see build/fuzz/$target.log and $findings" >&2
    tail -n 40 "build/fuzz/$target.log" >&2
    status=1
  fi
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "build/fuzz/$target.log" | sed "s/^/fuzz: $target /" || true
done
exit $status
