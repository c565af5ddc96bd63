#!/usr/bin/env bash
# Closing the window while logged in: the window manager's close request asks
# for confirmation; after Return the program clicks the forum's logout link,
# waits and ends. The forum must have received the logout before the
# process was gone.
set -euo pipefail
source "$(dirname "$0")/gui-lib.sh"
require_display_and_tools xdotool xwininfo wmctrl import identify openbox curl

TITLE='【Quellon挂机】'

if ! wmctrl -m >/dev/null 2>&1; then
  start openbox --sm-disable
  wait_until 10 wmctrl -m >/dev/null 2>&1 || fail "openbox did not start"
fi
start_demo_servers
start "$PROGRAM"
program=$LAST_PID
wait_until 20 has_window "$program" "$TITLE" || fail "no window titled $TITLE appeared"
window=$(window_of "$program" "$TITLE")

# The login button is enabled once the login page has loaded; typing into
# Text1 (focused at start) and Enter in Text2 submit the login.
wait_until 30 login_button_enabled "$window" || fail "the login button was never enabled"
xdotool windowfocus --sync "$window"
xdotool type --delay 30 demo
xdotool key Tab
xdotool type --delay 30 demo123
xdotool key Return
wait_until 20 demo_logged 'login     demo: succeeded' || fail "the forum saw no login"

echo "close while online"
wmctrl -i -c "$window"
answer_box "$program" '退出提示' Return
expect_exit_status "$program" 0
demo_logged 'logout    demo' || fail "the program ended without the forum seeing the logout"
echo "PASSED"
