#!/usr/bin/env bash
# The tray icon's menu. 退出 asks "您是否确定退出?" while the window stays in
# the tray; Cancel (Escape) must leave the program running, the window hidden
# and the icon in place, not end the program as the last window closing.
# 显示窗口 then brings the window back, and the exit confirmed with Return
# ends the program with status 0.
set -euo pipefail
source "$(dirname "$0")/gui-lib.sh"
require_display_and_tools curl xdotool xwininfo wmctrl import identify openbox trayer

start_program_with_tray

echo "minimise, then 退出 from the tray menu and Cancel"
minimise_to_tray
choose_from_tray_menu 3
answer_box "$program" '退出提示' Escape
sleep 2  # an end caused by the answer comes at once; give it time to show
has_exited "$program" && fail "Cancel ended the program"
is_unmapped "$window" || fail "Cancel brought the window out of the tray"
has_tray_icon || fail "Cancel removed the tray icon"

echo "显示窗口 from the tray menu"
choose_from_tray_menu 1
wait_until 10 is_viewable "$window" || fail "显示窗口 did not bring the window back"
wait_until 10 is_managed "$window" || fail "the restored window is not in the window list"
wait_until 10 has_no_tray_icon || fail "the tray icon stayed after 显示窗口"
screenshot "$window" "$OUTPUT_DIR/tray-menu-restored.png"

echo "close through the window manager, confirm with Return"
wmctrl -i -c "$window"
answer_box "$program" '退出提示' Return
expect_exit_status "$program" 0
echo "PASSED"
