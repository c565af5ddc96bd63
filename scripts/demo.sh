#!/usr/bin/env bash
# Sets up everything, builds the program and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target quellon-online
exec ./build/release/src/app/quellon-online
