#!/usr/bin/env bash
# The built service and the built window (offscreen, logging in by itself
# with --login) against forums whose login form would take the password off
# the forum's origin, one row each: to another port of the forum's own host,
# and from an https forum (its certificate from a private CA, trusted through
# ca-file) to http on its host. Neither program sends the form there, both
# log why, and the password appears in no log. The password comes from a
# real (headless) keyring, as in use.
# Usage: form-destination-test.sh SERVICE WINDOW_PROGRAM FORM_ELSEWHERE_FORUM OUTPUT_DIR
# Exits 77 (skipped) when gnome-keyring or openssl cannot run here.
set -uo pipefail
source "$(dirname "$0")/../support/keyring-session.sh"
source "$(dirname "$0")/../support/wait-until.sh"
source "$(dirname "$0")/../support/private-ca.sh"

logged() { grep -q -- "$2" "$1"; }
nothing_received() { [ -f "$1" ] && ! grep -q "^received" "$1"; }
no_password_in() { ! grep -q s3cret-pw "$1"; }

# refused_by_both ROW FORUM_OPTIONS...: one row of the table, its logs in
# OUTPUT_DIR/ROW.
refused_by_both() {
  local row=$1
  shift
  local out=$OUTPUT_DIR/$row
  mkdir -p "$out"
  "$FORUM" "$@" >"$out/forum.log" 2>&1 &
  local forum=$!
  wait_until 10 grep -q "^maker " "$out/forum.log" || { echo "not ok - $row: the forum did not start"; return 1; }
  local sites=(--config "$CONFIG" --forum "$(sed -n 's/^forum //p' "$out/forum.log")"
               --maker "$(sed -n 's/^maker //p' "$out/forum.log")")
  printf 's3cret-pw\n' | "$WINDOW_PROGRAM" "${sites[@]}" --store-password demo >/dev/null 2>&1 \
    || { echo "not ok - $row: storing the password"; return 1; }

  local refusal="refused: it carries a password and would send it to http://127.0.0.1:"
  "$SERVICE" "${sites[@]}" --account demo >"$out/service.log" 2>&1 &
  local service=$! status
  check "$row: the service ends: its only login could not be sent" wait_until 30 bash -c "! kill -0 $service 2>/dev/null"
  kill "$service" 2>/dev/null
  wait "$service"
  status=$?
  check "$row: with the status of refused logins, 67 (got $status)" [ "$status" -eq 67 ]
  check "$row: the service logs why the form was not sent" logged "$out/service.log" "$refusal"

  QT_QPA_PLATFORM=offscreen "$WINDOW_PROGRAM" "${sites[@]}" --login demo >"$out/window.log" 2>&1 &
  local window=$!
  check "$row: the window logs why the form was not sent" wait_until 30 logged "$out/window.log" "$refusal"
  check "$row: the window keeps running" kill -0 "$window"
  kill "$window" 2>/dev/null
  wait "$window"

  check "$row: the other port received nothing" nothing_received "$out/forum.log"
  check "$row: no password in the service's log" no_password_in "$out/service.log"
  check "$row: no password in the window's log" no_password_in "$out/window.log"
  kill "$forum"
}

in_session() {
  start_unlocked_keyring || return
  local tls=$OUTPUT_DIR/tls
  make_private_ca "$tls" || { echo "not ok - openssl could not make the certificates"; return 1; }
  CONFIG=$OUTPUT_DIR/quellon-online.conf
  printf '[General]\nca-file=%s\n' "$tls/ca.pem" >"$CONFIG"

  # row                  the forum's options
  refused_by_both other-port
  refused_by_both https-to-http --tls-cert "$tls/forum.pem" --tls-key "$tls/forum.key"
  return "$failures"
}

if [ "${1:-}" = --in-session ]; then
  shift
  SERVICE=$1 WINDOW_PROGRAM=$2 FORUM=$3 OUTPUT_DIR=$4
  in_session
  exit $?
fi

[ $# -eq 4 ] || { echo "usage: form-destination-test.sh SERVICE WINDOW_PROGRAM FORM_ELSEWHERE_FORUM OUTPUT_DIR" >&2; exit 2; }
command -v openssl >/dev/null || { echo "SKIPPED: openssl is missing (run scripts/deps.sh)"; exit 77; }
run_in_keyring_session "$0" "$@"
