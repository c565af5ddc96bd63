#!/usr/bin/env bash
# Sets up everything, builds and runs the whole test suite.
# Widget tests run on Qt's offscreen platform; tests labelled "gui" run the
# real program, each under an Xvfb display of its own. The package check (of
# the programs just built, which are optimised as the packages are) and the
# brief fuzzing runs go on at the lowest priority while the other tests,
# which mostly wait for servers, timers and the program, run in front.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake --preset test >/dev/null
cmake --build --preset test

# The package check is the "package" test's own command; then each libFuzzer
# target briefly, so that they keep building and running. They start now, to
# use the time the other tests spend waiting for servers and timers.
background_log=build/test/package-and-fuzz.log
nice -n 19 bash -c '{ bash scripts/package.sh build/test || [ $? -eq 77 ]; } && bash scripts/fuzz.sh 10' \
  >"$background_log" 2>&1 &
background=$!
trap 'kill "$background" 2>/dev/null || true' EXIT

# Most tests wait for servers, timers and the program rather than compute
# (three of them wait out a real keep-alive period), so more run at a time
# than there are processors. Each end-to-end test (label gui) starts its own
# Xvfb.
test_status=0
QT_QPA_PLATFORM=offscreen ctest --preset test --label-exclude package -j "$(($(nproc) * 2 + 1))" || test_status=$?

background_status=0
wait "$background" || background_status=$?
trap - EXIT
cat "$background_log"
[ "$test_status" -eq 0 ] && [ "$background_status" -eq 0 ]
