#!/usr/bin/env bash
# Sets up everything, builds and runs the whole test suite.
# Widget tests run on Qt's offscreen platform; tests labelled "gui" run under
# an Xvfb display that this script starts and stops.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev

export QT_QPA_PLATFORM=offscreen
ctest --preset dev --label-exclude gui -j "$(nproc)"

# End-to-end tests: a real X server of our own, with a free display number.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.1
done
DISPLAY=":$display" QT_QPA_PLATFORM=xcb ctest --preset dev --label-regex gui
