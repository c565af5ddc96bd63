#!/usr/bin/env bash
# Sets up everything, builds the program and the demo forum, and shows the
# program keeping a demo forum member online.
# With a display you drive the program yourself; without one (a server, CI)
# it runs under a private X server and is driven like a user, with
# screenshots of every step.
# --headless shows the service without a window instead: two demo members
# kept online by quellon-onlined with their passwords as credential files
# (no keyring, no D-Bus), one login dropped and made again, SIGTERM.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
if [ "${1:-}" = --headless ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target quellon-onlined demo-forum
  output=$PWD/demo-output/$(date +%Y%m%d-%H%M%S)-headless
  mkdir -p "$output"
  exec bash tools/demo-headless.sh "$output" "$PWD/build/release/src/service/quellon-onlined" \
    "$PWD/build/release/tools/demo-forum/demo-forum"
fi
cmake --preset release >/dev/null
cmake --build --preset release --target quellon-online demo-forum
PROGRAM=$PWD/build/release/src/app/quellon-online
DEMO_FORUM=$PWD/build/release/tools/demo-forum/demo-forum

if [ -n "${DISPLAY:-}" ]; then
  "$DEMO_FORUM" &
  demo_forum=$!
  trap 'kill "$demo_forum" 2>/dev/null || true' EXIT
  sleep 0.5
  echo
  echo "Log in with the account demo and the password demo123 (or 测试会员 / ceshi123)."
  echo "The forum's record appears here; close the program to end the demo."
  "$PROGRAM" || true
  exit 0
fi

output=$PWD/demo-output/$(date +%Y%m%d-%H%M%S)
mkdir -p "$output"
echo "No display: running the program under Xvfb; screenshots go to $output"
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" \
  bash tools/demo-drive.sh "$output" "$PROGRAM" "$DEMO_FORUM"
