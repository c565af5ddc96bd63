#!/usr/bin/env bash
# With a window manager and a notification area: minimising takes the window
# off the screen and the window list and shows a tray icon; a double-click on
# the icon brings the window back and removes the icon. Then a close request
# from the window manager asks for confirmation and, answered with Return
# while logged out, ends the program with status 0.
set -euo pipefail
source "$(dirname "$0")/gui-lib.sh"
require_display_and_tools curl xdotool xwininfo wmctrl import identify openbox trayer

start_program_with_tray

echo "minimise"
minimise_to_tray

echo "double-click the tray icon $icon"
xdotool mousemove --window "$icon" 8 8 click --repeat 2 --delay 80 1
wait_until 10 is_viewable "$window" || fail "the window did not come back"
wait_until 10 is_managed "$window" || fail "the restored window is not in the window list"
wait_until 10 has_no_tray_icon || fail "the tray icon stayed after the restore"
size=$(window_size "$window")
[ "$size" = "297x347" ] || fail "the restored window is $size, not 297x347"
screenshot "$window" "$OUTPUT_DIR/frmhome-restored.png"

echo "close through the window manager, confirm with Return"
wmctrl -i -c "$window"
answer_box "$program" '退出提示' Return
expect_exit_status "$program" 0
echo "PASSED"
