#!/usr/bin/env bash
# bench_window_start with --login: the window reading its password from a
# keyring, a headless gnome-keyring on a session bus of its own, in a
# temporary home. Run it under an X server, from the source folder:
#   xvfb-run -a bench/window_start_with_keyring.sh [BENCH [ACCOUNT [BENCH OPTIONS...]]]
set -uo pipefail
source "$(dirname "$0")/../tests/support/keyring-session.sh"

if [ "${1:-}" = --in-session ]; then
  shift
  DISPLAY=$BENCH_DISPLAY
  export DISPLAY
  start_unlocked_keyring || { echo "the headless gnome-keyring did not come up" >&2; exit 1; }
  bench=$1 account=$2
  shift 2
  exec "$bench" --login "$account" "$@"
fi

bench=${1:-build/release/bench/bench_window_start}
account=${2:-demo}
shift $(($# < 2 ? $# : 2))
keyring_tools_present || { echo "a keyring tool is missing (run scripts/deps.sh)" >&2; exit 1; }
export BENCH_DISPLAY=${DISPLAY:?run it under an X server: xvfb-run -a $0}
use_temporary_home
dbus-run-session -- bash "$0" --in-session "$(realpath "$bench")" "$account" "$@"
