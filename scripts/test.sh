#!/usr/bin/env bash
# Sets up everything, builds and runs the whole test suite.
# Widget tests run on Qt's offscreen platform; tests labelled "gui" run the
# real program under a private Xvfb display.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev

QT_QPA_PLATFORM=offscreen ctest --preset dev --label-exclude gui -j "$(nproc)"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" \
  ctest --preset dev --label-regex gui

# Each libFuzzer target briefly, so that they keep building and running.
bash scripts/fuzz.sh 20
