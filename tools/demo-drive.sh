#!/usr/bin/env bash
# Drives the program like a user on the X display it is given: logs in to
# the demo forum, stays online through a keep-alive reload, lets the forum
# forget the login and watches the program log in again by itself, logs out
# through the login button and quits through the exit button. Saves a
# screenshot of every step and prints what the forum recorded.
# Usage: demo-drive.sh OUTPUT_DIR PROGRAM DEMO_FORUM
set -euo pipefail
export OUTPUT_DIR=$1 PROGRAM=$2 DEMO_FORUM=$3
source "$(dirname "$0")/../tests/gui/gui-lib.sh"
require_display_and_tools xdotool xwininfo wmctrl import identify openbox curl

ACCOUNT=demo
PASSWORD=demo123

step() {
  echo "--- $1"
  screenshot "$window" "$OUTPUT_DIR/$2.png" >/dev/null
}

# Reads the program's peak memory and CPU time from /proc while it runs.
report_cost() {
  local hwm ticks seconds
  hwm=$(awk '/VmHWM/ {print $2}' "/proc/$1/status")
  ticks=$(awk '{print $14 + $15}' "/proc/$1/stat")
  seconds=$(awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", t / hz }')
  echo "quellon-online: peak RSS $((hwm / 1024)) MiB, CPU time ${seconds} s" | tee "$OUTPUT_DIR/cost.txt"
}

PROGRAM_LOG=$OUTPUT_DIR/$(basename "$PROGRAM").log

logged_in_again() {
  [ "$(grep -c -- "login     $ACCOUNT: succeeded" "$DEMO_LOG")" -ge 2 ]
}

start_window_manager
# The forum forgets the login 90 s after it was made, between the first and
# the second keep-alive reload, as a restarted forum would.
start_demo_servers --drop-logins-after 90
start_program
wait_until 30 login_button_enabled "$window" || fail "the login button was never enabled"
step "the program is up; the forum's login page has loaded" 1-started

type_credentials "$ACCOUNT" "$PASSWORD"
step "account and password typed" 2-typed
xdotool key Return
wait_until 30 demo_logged "login     $ACCOUNT: succeeded" || fail "the forum saw no login"
# The welcome page leads on to the board index; by then the outcome watcher
# has seen the welcome.
wait_until 30 demo_logged "reload    $ACCOUNT" || fail "the welcome page did not lead on to the index"
step "logged in: 登录成功 挂机中 ****" 3-online

echo "--- staying online: one keep-alive reload a minute"
wait_until 100 demo_logged "reload    $ACCOUNT: online 1 min" || fail "the forum saw no keep-alive reload"
step "online after a keep-alive reload" 4-kept-alive

echo "--- the forum forgets the login; the next reload shows the guest page"
wait_until 100 demo_logged "dropped   $ACCOUNT" || fail "the demo forum did not drop the login"
wait_until 100 logged_in_again || fail "the program did not log in again"
sleep 5
step "logged in again by itself: 登录成功 挂机中 ****" 5-logged-in-again
echo "The program's log of it:"
grep -E "login dropped|re-login|login submitted|login accepted" "$PROGRAM_LOG" | sed 's/^/  /'
report_cost "$program"

xdotool mousemove --window "$window" "$COMMAND1_CENTRE_X" "$COMMAND1_CENTRE_Y" click 1
answer_box "$program" '退出挂机提示' Return
wait_until 30 demo_logged "logout    $ACCOUNT" || fail "the forum saw no logout"
# The program holds its window for 3 s after the logout click, brings the
# login page back 3 s later and holds the window for 3 s once it has loaded;
# only then is the window repainted with the login button enabled again.
sleep 10
step "logged out: 退出成功" 6-logged-out

wmctrl -i -c "$window"
answer_box "$program" '退出提示' Return
expect_exit_status "$program" 0
echo "--- the program has ended"
echo
echo "What the demo forum recorded:"
sed 's/^/  /' "$DEMO_LOG"
echo
echo "Screenshots: $OUTPUT_DIR"
