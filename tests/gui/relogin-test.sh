#!/usr/bin/env bash
# The forum forgets the login while the program is online: at the next
# keep-alive reload the program sees the guest page, logs in again by itself
# and stays online; it still logs out on the way out.
set -euo pipefail
source "$(dirname "$0")/gui-lib.sh"
require_display_and_tools xdotool xwininfo wmctrl import identify openbox curl

PROGRAM_LOG=$OUTPUT_DIR/$(basename "$PROGRAM").log

logins() {
  grep -c -- 'login     demo: succeeded' "$DEMO_LOG" || true
}
logged_in_again() {
  [ "$(logins)" -ge 2 ]
}
program_logged() {
  grep -q -- "$1" "$PROGRAM_LOG"
}

start_window_manager
start_demo_servers --drop-logins-after 5
start_program
type_credentials demo demo123
xdotool key Return
wait_until 20 demo_logged 'login     demo: succeeded' || fail "the forum saw no login"
wait_until 20 demo_logged 'dropped   demo' || fail "the demo forum did not drop the login"

echo "waiting for the next keep-alive reload (at most a minute) and the new login"
wait_until 90 logged_in_again || fail "the program did not log in again after the drop"
program_logged 'login dropped' || fail "the program did not log the drop"
wait_until 10 program_logged 're-login: the forum greets the member again' || fail "the program did not log the new login"
[ "$(logins)" -eq 2 ] || fail "expected exactly one new login, the forum saw $(logins) logins"
screenshot "$window" "$OUTPUT_DIR/relogin.png" >/dev/null

wmctrl -i -c "$window"
answer_box "$program" '退出提示' Return
expect_exit_status "$program" 0
demo_logged 'logout    demo' || fail "the program ended without the forum seeing the logout"
echo "PASSED"
