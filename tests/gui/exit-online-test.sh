#!/usr/bin/env bash
# Closing the window while logged in: the window manager's close request asks
# for confirmation; after Return the program clicks the forum's logout link,
# waits and ends. The forum must have received the logout before the
# process was gone.
set -euo pipefail
source "$(dirname "$0")/gui-lib.sh"
require_display_and_tools xdotool xwininfo wmctrl import identify openbox curl

start_window_manager
start_demo_servers
start_program
type_credentials demo demo123
xdotool key Return
wait_until 20 demo_logged 'login     demo: succeeded' || fail "the forum saw no login"

echo "close while online"
wmctrl -i -c "$window"
answer_box "$program" '退出提示' Return
expect_exit_status "$program" 0
demo_logged 'logout    demo' || fail "the program ended without the forum seeing the logout"
echo "PASSED"
