#!/usr/bin/env bash
# The built service and the built window (offscreen, logging in by itself
# with --login) against a forum whose login form posts to another port of
# the forum's own host: neither sends the form there, both log why, and the
# password appears in no log. The password comes from a real (headless)
# keyring, as in use.
# Usage: form-destination-test.sh SERVICE WINDOW_PROGRAM FORM_ELSEWHERE_FORUM OUTPUT_DIR
# Exits 77 (skipped) when gnome-keyring cannot run here.
set -uo pipefail
source "$(dirname "$0")/../support/keyring-session.sh"
source "$(dirname "$0")/../support/wait-until.sh"

logged() { grep -q -- "$2" "$1"; }
nothing_received() { [ -f "$FORUM_LOG" ] && ! grep -q "^received" "$FORUM_LOG"; }
no_password_in() { ! grep -q s3cret-pw "$1"; }

in_session() {
  start_unlocked_keyring || return
  "$FORUM" >"$FORUM_LOG" 2>&1 &
  local forum=$!
  wait_until 10 grep -q "^maker " "$FORUM_LOG" || { echo "not ok - the forum did not start"; return 1; }
  local sites=(--forum "$(sed -n 's/^forum //p' "$FORUM_LOG")" --maker "$(sed -n 's/^maker //p' "$FORUM_LOG")")
  printf 's3cret-pw\n' | "$WINDOW_PROGRAM" "${sites[@]}" --store-password demo >/dev/null 2>&1 \
    || { echo "not ok - storing the password"; return 1; }

  local refusal="refused: it carries a password and would send it to http://127.0.0.1:"
  "$SERVICE" "${sites[@]}" --account demo >"$OUTPUT_DIR/service.log" 2>&1 &
  local service=$! status
  check "the service ends: its only login could not be sent" wait_until 30 bash -c "! kill -0 $service 2>/dev/null"
  kill "$service" 2>/dev/null
  wait "$service"
  status=$?
  check "with the status of refused logins, 67 (got $status)" [ "$status" -eq 67 ]
  check "the service logs why the form was not sent" logged "$OUTPUT_DIR/service.log" "$refusal"

  QT_QPA_PLATFORM=offscreen "$WINDOW_PROGRAM" "${sites[@]}" --login demo >"$OUTPUT_DIR/window.log" 2>&1 &
  local window=$!
  check "the window logs why the form was not sent" wait_until 30 logged "$OUTPUT_DIR/window.log" "$refusal"
  check "the window keeps running" kill -0 "$window"
  kill "$window" 2>/dev/null
  wait "$window"

  check "the other port received nothing" nothing_received
  check "no password in the service's log" no_password_in "$OUTPUT_DIR/service.log"
  check "no password in the window's log" no_password_in "$OUTPUT_DIR/window.log"
  kill "$forum"
  return "$failures"
}

if [ "${1:-}" = --in-session ]; then
  shift
  SERVICE=$1 WINDOW_PROGRAM=$2 FORUM=$3 OUTPUT_DIR=$4
  FORUM_LOG=$OUTPUT_DIR/forum.log
  in_session
  exit $?
fi

[ $# -eq 4 ] || { echo "usage: form-destination-test.sh SERVICE WINDOW_PROGRAM FORM_ELSEWHERE_FORUM OUTPUT_DIR" >&2; exit 2; }
run_in_keyring_session "$0" "$@"
