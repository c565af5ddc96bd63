#!/usr/bin/env bash
# One copy per user: with the window in the tray, starting the program again
# brings the window back out of the tray and the second start ends with 0;
# the first copy goes on running.
set -euo pipefail
source "$(dirname "$0")/gui-lib.sh"
require_display_and_tools curl xdotool xwininfo wmctrl import identify openbox trayer

start_program_with_tray

echo "minimise"
minimise_to_tray

echo "start the program a second time"
"$PROGRAM" "${SITE_OPTIONS[@]}" >"$OUTPUT_DIR/second-start.log" 2>&1 &
second=$!
STARTED_PIDS+=("$second")
wait_until 30 has_exited "$second" || fail "the second start is still running"
status=0
wait "$second" || status=$?
[ "$status" -eq 0 ] || fail "the second start ended with status $status, not 0: $(cat "$OUTPUT_DIR/second-start.log")"
grep -q "already running" "$OUTPUT_DIR/second-start.log" || fail "the second start did not say it handed over"
wait_until 10 is_viewable "$window" || fail "the window did not come back"
wait_until 10 is_managed "$window" || fail "the restored window is not in the window list"
wait_until 10 has_no_tray_icon || fail "the tray icon stayed after the window came back"
has_exited "$program" && fail "the first copy ended"
screenshot "$window" "$OUTPUT_DIR/second-start-restored.png"

echo "close through the window manager, confirm with Return"
wmctrl -i -c "$window"
answer_box "$program" '退出提示' Return
expect_exit_status "$program" 0
echo "PASSED"
