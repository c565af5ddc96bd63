#!/usr/bin/env bash
# A user's session against the GBK demo forum: the Chinese account name
# entered by keyboard (pasted, Tab, typed, Enter) arrives at the forum intact
# and the login succeeds; a mouse click on the login button and Return on the
# confirmation log the member out, and the forum sees the logout.
set -euo pipefail
source "$(dirname "$0")/gui-lib.sh"
require_display_and_tools xdotool xwininfo import identify curl xclip

ACCOUNT='测试会员'

start_demo_servers --charset gbk
start_program
type_credentials "$ACCOUNT" ceshi123
xdotool key Return
wait_until 30 demo_logged "login     $ACCOUNT: succeeded" || fail "the forum saw no login of $ACCOUNT"
# The forum's welcome page leads on to the board index; by the time the
# index is requested, the outcome watcher has seen the welcome.
wait_until 30 demo_logged "reload    $ACCOUNT" || fail "the welcome page did not lead on to the index"
screenshot "$window" "$OUTPUT_DIR/keyboard-session-online.png"

xdotool mousemove --window "$window" "$COMMAND1_CENTRE_X" "$COMMAND1_CENTRE_Y" click 1
answer_box "$program" '退出挂机提示' Return
wait_until 30 demo_logged "logout    $ACCOUNT" || fail "the forum saw no logout"
kill "$program"
echo "PASSED"
