#!/usr/bin/env bash
# The tray icon shows the session: grey while logged out, the program's own
# green dot online, amber while it logs in again, red once the forum refuses
# that login. The refusal comes while the window is in the tray, so the
# desktop's notification service (a fake one on a private session bus) gets
# exactly one notification naming the account and what to do. 开机时启动 in
# the icon's menu writes the autostart entry and removes it again.
set -euo pipefail
source "$(dirname "$0")/gui-lib.sh"
require_display_and_tools curl xdotool xwininfo wmctrl import identify openbox trayer dbus-daemon

export XDG_CONFIG_HOME=$OUTPUT_DIR/config
rm -rf "$XDG_CONFIG_HOME"
AUTOSTART=$XDG_CONFIG_HOME/autostart/quellon-online.desktop
NOTIFICATIONS=$OUTPUT_DIR/$(basename "$FAKE_NOTIFICATION_SERVER").log

# A session bus of the test's own, with the fake notification service on it.
rm -f "$OUTPUT_DIR/bus-address"
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$OUTPUT_DIR/bus-address" \
  >"$OUTPUT_DIR/dbus-daemon.log" 2>&1 &
STARTED_PIDS+=("$!")
wait_until 10 test -s "$OUTPUT_DIR/bus-address" || fail "dbus-daemon did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$OUTPUT_DIR/bus-address")
export DBUS_SESSION_BUS_ADDRESS
start "$FAKE_NOTIFICATION_SERVER"
notifier=$LAST_PID
wait_until 10 grep -qs '^ready' "$NOTIFICATIONS" || fail "the fake notification service did not start"

# The demo forum takes commands from this pipe.
rm -f "$OUTPUT_DIR/forum-commands" && mkfifo "$OUTPUT_DIR/forum-commands"
exec 4<>"$OUTPUT_DIR/forum-commands"
forum_command() { echo "$1" >&4; }

# The colour class of the icon's status dot, which sits at 22/32 of its size.
dot_colour() {
  local rgb
  rgb=$(import -window "$icon" -format '%[fx:int(255*p{w*22/32,h*22/32}.r)] %[fx:int(255*p{w*22/32,h*22/32}.g)] %[fx:int(255*p{w*22/32,h*22/32}.b)]' info:- 2>/dev/null) || return 1
  awk -v c="$rgb" 'BEGIN {
    split(c, v, " "); r = v[1]; g = v[2]; b = v[3]
    if (g > r + 60 && g > b + 60) print "green"
    else if (r > 180 && g > 110 && b < 90) print "amber"
    else if (r > 170 && g < 100 && b < 100) print "red"
    else if (r - g < 20 && g - r < 20 && g - b < 20 && b - g < 20) print "grey"
    else print "other(" c ")" }'
}
dot_is() { [ "$(dot_colour)" = "$1" ]; }
capture_icon() { import -window "$icon" "$OUTPUT_DIR/tray-$1.png"; }
notifications_sent() { grep -c '^Notify ' "$NOTIFICATIONS" || true; }

start_window_manager
start_tray_host
# A background command reads /dev/null unless told otherwise: the pipe is
# given to the forum itself.
DEMO_LOG=$OUTPUT_DIR/$(basename "$DEMO_FORUM").log
"$DEMO_FORUM" --forum-port "$FORUM_PORT" --maker-port "$MAKER_PORT" <&4 >"$DEMO_LOG" 2>&1 &
STARTED_PIDS+=("$!")
wait_until 10 demo_servers_answer_or_end "$!" || fail "the demo servers do not answer: $(cat "$DEMO_LOG")"
start_program
wait_until 10 is_managed "$window" || fail "the window manager does not list the window"

echo "logged out: the icon is grey"
wait_until 30 login_button_enabled "$window" || fail "the login button was never enabled"
minimise_to_tray
wait_until 10 dot_is grey || fail "the logged-out icon's dot is $(dot_colour), not grey"
capture_icon logged-out

echo "开机时启动 writes the autostart entry; chosen again, removes it"
choose_from_tray_menu 2
wait_until 10 test -f "$AUTOSTART" || fail "开机时启动 wrote no $AUTOSTART"
grep -q "^Exec=$PROGRAM " "$AUTOSTART" || fail "the entry does not start $PROGRAM: $(cat "$AUTOSTART")"
xdotool mousemove --window "$icon" 8 8 click 3
sleep 0.5
import -window root -crop 200x100+824+668 +repage "$OUTPUT_DIR/tray-menu.png"  # the menu above the tray
xdotool key Escape
choose_from_tray_menu 2
wait_until 10 test ! -e "$AUTOSTART" || fail "开机时启动 chosen again left $AUTOSTART"

echo "online: the program's own icon"
xdotool mousemove --window "$icon" 8 8 click --repeat 2 --delay 80 1
wait_until 10 is_viewable "$window" || fail "the window did not come back"
type_credentials demo demo123
xdotool key Return
wait_until 20 demo_logged 'login     demo: succeeded' || fail "the forum saw no login"
sleep 4  # the page-load handler's 3 s before the window shows it online
minimise_to_tray
wait_until 10 dot_is green || fail "the online icon's dot is $(dot_colour), not green"
capture_icon online
[ "$(notifications_sent)" -eq 0 ] || fail "a notification came before anything needed the user"

echo "the password changes and the forum forgets the login; at the next keep-alive (a minute at most) the new login is refused"
forum_command "refuse demo"
forum_command "drop demo"
wait_until 80 dot_is amber || fail "the icon never turned amber while logging in again (last: $(dot_colour))"
capture_icon working
wait_until 60 dot_is red || fail "the icon did not turn red after the refusal (last: $(dot_colour))"
capture_icon needs-you
wait_until 10 grep -q '^Notify ' "$NOTIFICATIONS" || fail "no desktop notification came"
grep -F 'Notify app=quellon-online icon=quellon-online urgency=1 expire=0 summary=【Quellon挂机】 body=demo: 登录失败 信息错误.\n请检查帐号和密码,在窗口中重新登录。' "$NOTIFICATIONS" \
  || fail "the notification is not the expected one: $(grep '^Notify' "$NOTIFICATIONS")"
wait_until 10 has_window "$notifier" notification || fail "the notification was not shown"
screenshot "$(window_of "$notifier" notification)" "$OUTPUT_DIR/notification.png"
sleep 3  # the login page's next load shows the status again: still one notification
[ "$(notifications_sent)" -eq 1 ] || fail "expected one notification, got $(notifications_sent)"

echo "back in the window: it says the same"
xdotool mousemove --window "$icon" 8 8 click --repeat 2 --delay 80 1
wait_until 10 is_viewable "$window" || fail "the window did not come back"
screenshot "$window" "$OUTPUT_DIR/refused-in-the-tray.png"

wmctrl -i -c "$window"
answer_box "$program" '退出提示' Return
expect_exit_status "$program" 0
echo "PASSED"
