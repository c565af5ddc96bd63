#!/usr/bin/env bash
# The window against the demo forum in each dialect, with the matching
# example profile given by --config as a user would: the account typed on
# the keyboard logs in, the member stays credited through a keep-alive reload
# (the forum counts a minute online), and closing the window logs out
# through the exit confirmation (the forum sees the logout).
set -euo pipefail
source "$(dirname "$0")/gui-lib.sh"
require_display_and_tools xdotool xwininfo wmctrl import identify openbox curl

EXAMPLES_DIR=$(cd "$(dirname "$0")/../../docs/examples" && pwd)

# One dialect's whole session, in a subshell of its own: its X server,
# window manager, ports, helpers, logs, screenshots and single-instance
# runtime directory are its own, so the dialects run side by side, and what
# it started is ended when it is over. The example profiles name a forum on
# the internet; the command line (SITE_OPTIONS) points the program at the
# demo forum instead.
session_on_dialect() (
  local dialect=$1
  STARTED_PIDS=()
  PRIVATE_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR=$PRIVATE_RUNTIME_DIR
  OUTPUT_DIR=$OUTPUT_DIR/$dialect
  mkdir -p "$OUTPUT_DIR"
  trap stop_started EXIT
  start_private_display
  start_window_manager
  choose_ports

  echo "$dialect: logging in"
  start_demo_servers --dialect "$dialect"
  start_program --config "$EXAMPLES_DIR/$dialect-forum.conf"
  type_credentials demo demo123
  xdotool key Return
  wait_until 30 demo_logged 'login     demo: succeeded' || fail "$dialect: the forum saw no login"

  echo "$dialect: waiting for the keep-alive reload (a minute)"
  wait_until 100 demo_logged 'reload    demo: online 1 min' || fail "$dialect: no keep-alive reload credited a minute online"
  screenshot "$window" "$OUTPUT_DIR/online.png"

  echo "$dialect: closing the window"
  wmctrl -i -c "$window"
  answer_box "$program" '退出提示' Return
  expect_exit_status "$program" 0
  demo_logged 'logout    demo' || fail "$dialect: the program ended without the forum seeing the logout"
)

sessions=()
for dialect in older newer; do
  session_on_dialect "$dialect" &
  sessions+=("$!")
done
failed=0
for session in "${sessions[@]}"; do
  wait "$session" || failed=$((failed + 1))
done
[ "$failed" -eq 0 ] || fail "$failed of the dialects failed (see above)"
echo "PASSED"
