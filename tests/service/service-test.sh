#!/usr/bin/env bash
# The built headless service against the demo forum, with its passwords in a
# real Secret Service (a headless gnome-keyring on a session bus of its own):
# three accounts, one of which the forum refuses; the other two go online,
# and SIGTERM logs both out and ends the service with status 0. The service
# links no GUI library and runs without a display.
# Usage: service-test.sh SERVICE WINDOW_PROGRAM DEMO_FORUM OUTPUT_DIR
# Exits 77 (skipped) when gnome-keyring cannot run here.
set -uo pipefail
source "$(dirname "$0")/../support/keyring-session.sh"
source "$(dirname "$0")/../support/wait-until.sh"


forum_logged() { [ "$(grep -c -- "$1" "$DEMO_LOG")" -ge "$2" ]; }
service_logged() { grep -q -- "$1" "$SERVICE_LOG"; }
no_password_in() { ! grep -q -e demo123 -e ceshi123 -e wrong-pw "$1"; }

in_session() {
  start_unlocked_keyring || return
  local forum_port maker_port sites
  forum_port=$(free_port)
  maker_port=$(free_port)
  sites=(--forum "http://127.0.0.1:$forum_port" --maker "http://127.0.0.1:$maker_port")
  "$DEMO_FORUM" --forum-port "$forum_port" --maker-port "$maker_port" >"$DEMO_LOG" 2>&1 &
  local forum=$!
  wait_until 10 grep -q "demo forum" "$DEMO_LOG" || { echo "not ok - the demo forum did not start"; return 1; }

  local account password
  for account in demo:demo123 测试会员:ceshi123 intruder:wrong-pw; do
    password=${account#*:}
    printf '%s\n' "$password" | "$WINDOW_PROGRAM" "${sites[@]}" --store-password "${account%%:*}" >/dev/null 2>&1 \
      || { echo "not ok - storing the password of ${account%%:*}"; return 1; }
  done

  "$SERVICE" "${sites[@]}" --account nobody >"$OUTPUT_DIR/no-password.log" 2>&1
  check "an account without a stored password ends the start with status 66 (got $?)" [ $? -eq 66 ]

  "$SERVICE" "${sites[@]}" --account demo --account 测试会员 --account intruder >"$SERVICE_LOG" 2>&1 &
  local service=$!
  check "both members log in" wait_until 30 forum_logged ": succeeded" 2
  check "the intruder's refused login ends that account only" wait_until 30 service_logged "account intruder has ended"
  check "the service keeps running" kill -0 "$service"
  check "each account's lines carry its name" service_logged "\[测试会员\] login submitted for account 测试会员"

  kill -TERM "$service"
  local stopped=$SECONDS status
  wait "$service"
  status=$?
  check "SIGTERM ends the service with status 0 (got $status)" [ "$status" -eq 0 ]
  echo "# ended $((SECONDS - stopped)) s after SIGTERM"
  check "it ends before the unit's stop timeout (30 s)" [ $((SECONDS - stopped)) -le 30 ]
  check "the forum saw both logouts" wait_until 5 forum_logged "logout " 2
  check "no password in the service's log" no_password_in "$SERVICE_LOG"

  "$SERVICE" "${sites[@]}" --account intruder >"$OUTPUT_DIR/refused.log" 2>&1
  status=$?
  check "a service whose every login is refused ends with status 67 (got $status)" [ "$status" -eq 67 ]
  kill "$forum"
  return "$failures"
}

if [ "${1:-}" = --in-session ]; then
  shift
  SERVICE=$1 WINDOW_PROGRAM=$2 DEMO_FORUM=$3 OUTPUT_DIR=$4
  DEMO_LOG=$OUTPUT_DIR/demo-forum.log SERVICE_LOG=$OUTPUT_DIR/quellon-onlined.log
  in_session
  exit $?
fi

[ $# -eq 4 ] || { echo "usage: service-test.sh SERVICE WINDOW_PROGRAM DEMO_FORUM OUTPUT_DIR" >&2; exit 2; }
if ldd "$1" | grep -E 'libQt6(Gui|Widgets)|libX11|libxcb'; then
  echo "FAILED: the service links a GUI library"
  exit 1
fi
echo "ok - the service links no GUI library"
run_in_keyring_session "$0" "$@"
