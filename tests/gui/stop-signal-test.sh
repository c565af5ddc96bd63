#!/usr/bin/env bash
# A stop asked for from outside while logged in (SIGTERM from a service
# manager or kill, SIGHUP when the terminal or desktop session goes away):
# the program clicks the forum's logout link, gives the forum its 3 s and
# ends with status 0. The forum must have received the logout before the
# process was gone.
set -euo pipefail
source "$(dirname "$0")/gui-lib.sh"
require_display_and_tools xdotool xwininfo import identify curl

demo_count() { grep -c -- "$1" "$DEMO_LOG" || true; }
logins_reach() { [ "$(demo_count 'login     demo: succeeded')" -ge "$1" ]; }

start_demo_servers
round=0
for signal in TERM HUP; do
  round=$((round + 1))
  start_program
  type_credentials demo demo123
  xdotool key Return
  wait_until 20 logins_reach "$round" || fail "the forum saw no login before SIG$signal"

  echo "SIG$signal while online"
  logouts_before=$(demo_count 'logout    demo')
  sent=$(date +%s%N)
  kill "-$signal" "$program"
  expect_exit_status "$program" 0
  took_ms=$((($(date +%s%N) - sent) / 1000000))
  echo "ended $took_ms ms after SIG$signal"
  [ "$(demo_count 'logout    demo')" -gt "$logouts_before" ] || fail "SIG$signal ended the program without the forum seeing the logout"
  [ "$took_ms" -lt 6000 ] || fail "SIG$signal took $took_ms ms to end the program"
done
echo "PASSED"
