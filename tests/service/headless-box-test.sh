#!/usr/bin/env bash
# The built headless service on a box without a desktop: no D-Bus session
# bus, no display, its passwords in credential files as systemd hands them
# over ($CREDENTIALS_DIRECTORY), an https forum with a private CA, systemd's
# notification socket and the journal's stream stood in for by the test.
# Usage: headless-box-test.sh SERVICE DEMO_FORUM NOTIFY_LISTENER OUTPUT_DIR
# Exits 77 (skipped) without openssl.
set -uo pipefail
source "$(dirname "$0")/../support/wait-until.sh"
source "$(dirname "$0")/../support/script-checks.sh"
source "$(dirname "$0")/../support/private-ca.sh"

[ $# -eq 4 ] || { echo "usage: headless-box-test.sh SERVICE DEMO_FORUM NOTIFY_LISTENER OUTPUT_DIR" >&2; exit 2; }
SERVICE=$1 DEMO_FORUM=$2 NOTIFY_LISTENER=$3 OUT=$4
command -v openssl >/dev/null || { echo "SKIPPED: openssl is missing (run scripts/deps.sh)"; exit 77; }

logged() { grep -q -- "$2" "$1"; }
count_at_least() { [ "$(grep -c -- "$2" "$1")" -ge "$3" ]; }
no_password_in() { ! grep -rq -e demo123 -e ceshi123 "$@"; }

rm -rf "$OUT"
mkdir -p "$OUT"
# No desktop: no session bus, no display.
unset DISPLAY WAYLAND_DISPLAY NOTIFY_SOCKET JOURNAL_STREAM SSL_CERT_FILE RUNTIME_DIRECTORY
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
export HOME=$OUT/home XDG_CONFIG_HOME=$OUT/config XDG_RUNTIME_DIR=$OUT/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME/quellon-online" && mkdir -m 0700 "$XDG_RUNTIME_DIR"

# A private CA and the forum's certificate for 127.0.0.1, signed by it.
tls=$OUT/tls
make_private_ca "$tls" \
  || { echo "FAILED: openssl could not make the certificates"; exit 1; }

forum_port=$(free_port)
maker_port=$(free_port)
FORUM=https://127.0.0.1:$forum_port
MAKER=http://127.0.0.1:$maker_port
DEMO_LOG=$OUT/demo-forum.log
"$DEMO_FORUM" --forum-port "$forum_port" --maker-port "$maker_port" \
  --tls-cert "$tls/forum.pem" --tls-key "$tls/forum.key" >"$DEMO_LOG" 2>&1 &
forum=$!
trap 'kill "$forum" 2>/dev/null' EXIT
wait_until 10 logged "$DEMO_LOG" "demo forum https://" || { echo "FAILED: the demo forum did not start"; cat "$DEMO_LOG"; exit 1; }

# The credentials as systemd makes them: owned by the service's user, readable by it alone.
credentials=$OUT/credentials
mkdir -m 0700 "$credentials"
printf 'demo123\n' >"$credentials/demo" && chmod 0600 "$credentials/demo"
# systemd takes no Chinese credential name: 测试会员's goes by the name the accounts file gives it.
printf 'ceshi123' >"$credentials/ceshi-member" && chmod 0400 "$credentials/ceshi-member"
printf 'demo\n测试会员 ceshi-member\n' >"$OUT/box.accounts"
loose=$OUT/loose-credentials
mkdir -m 0755 "$loose"
printf 'demo123\n' >"$loose/demo" && chmod 0644 "$loose/demo"

# 1. A credential file that other users may read is refused, before anything starts.
CREDENTIALS_DIRECTORY=$loose "$SERVICE" --forum "$FORUM" --maker "$MAKER" --account demo >"$OUT/loose.log" 2>&1
status=$?
check "a credential file of mode 0644 ends the start with status 66 (got $status)" [ "$status" -eq 66 ]
check "it says why, once" [ "$(grep -c "refused: other users may read or change it (mode 0644" "$OUT/loose.log")" -eq 1 ]
CREDENTIALS_DIRECTORY=$credentials "$SERVICE" --forum "$FORUM" --maker "$MAKER" --account 测试会员 >"$OUT/unnamed.log" 2>&1
status=$?
check "a Chinese account without a credential named for it ends the start with status 66 (got $status)" [ "$status" -eq 66 ]
check "it shows the mapping" logged "$OUT/unnamed.log" "so name one for it: --account 测试会员=NAME or the line \"测试会员 NAME\" in the accounts file"

# 2. Without the CA the forum's certificate is refused, with the reason, at warning level (-q).
CREDENTIALS_DIRECTORY=$credentials "$SERVICE" -q --forum "$FORUM" --maker "$MAKER" --account demo >"$OUT/untrusted.log" 2>&1 &
service=$!
check "without ca-file the forum's certificate is refused with its reason" \
  wait_until 20 logged "$OUT/untrusted.log" "not signed by a trusted CA"
check "-q leaves out the info lines" bash -c "! grep -q ' info ' '$OUT/untrusted.log'"
kill -TERM "$service"
wait "$service"
status=$?
check "the refused forum never saw a login" bash -c "! grep -q ': succeeded' '$DEMO_LOG'"
check "SIGTERM still ends it with status 0 (got $status)" [ "$status" -eq 0 ]

# 3. With ca-file in the configuration file: both members online, a keep-alive, the
#    status, systemd's notifications (the watchdog's too) and the journal's
#    priorities, logout on SIGTERM.
printf '[General]\nforum=%s\nmaker=%s\nca-file=../../tls/ca.pem\n' "$FORUM" "$MAKER" \
  >"$XDG_CONFIG_HOME/quellon-online/quellon-online.conf"
NOTIFY_LOG=$OUT/notifications.log
"$NOTIFY_LISTENER" "$OUT/notify.sock" >"$NOTIFY_LOG" &
listener=$!
wait_until 5 test -S "$OUT/notify.sock"
SERVICE_LOG=$OUT/quellon-onlined.log
: >"$SERVICE_LOG"
journal=$(stat -c '%d:%i' "$SERVICE_LOG")
CREDENTIALS_DIRECTORY=$credentials NOTIFY_SOCKET=$OUT/notify.sock JOURNAL_STREAM=$journal WATCHDOG_USEC=2000000 \
  "$SERVICE" --accounts-file "$OUT/box.accounts" 2>>"$SERVICE_LOG" &
service=$!
check "both members log in over https with the CA from ca-file, 测试会员 with the credential ceshi-member" wait_until 30 count_at_least "$DEMO_LOG" ": succeeded" 2
check "READY=1 once both have their first outcome" wait_until 10 logged "$NOTIFY_LOG" "^READY=1"
check "the status line counts both online" wait_until 5 logged "$NOTIFY_LOG" "^STATUS=2/2 online: demo 0m, 测试会员 0m"
sleep 1.5  # the status file is written at most once a second
"$SERVICE" --status >"$OUT/status-online.txt" 2>&1
status=$?
check "--status of the running service ends with 0 (got $status)" [ "$status" -eq 0 ]
check "--status names the service's forum" grep -q "^quellon-onlined (pid [0-9]*) on $FORUM: 2/2 online" "$OUT/status-online.txt"
check "--status shows each account online" \
  bash -c "grep -q '^  demo: online for 0 min; no keep-alive yet' '$OUT/status-online.txt' && grep -q '^  测试会员: online' '$OUT/status-online.txt'"
check "the status file is the user's alone" [ "$(stat -c %a "$XDG_RUNTIME_DIR"/quellon-onlined/*.status)" = 600 ]
check "a keep-alive reload within 70 s" \
  wait_until 70 logged "$SERVICE_LOG" "\[demo\] keep-alive reload: the page shows the member's signs"
sleep 1.5  # the status file is written at most once a second
"$SERVICE" --status >"$OUT/status-kept-alive.txt" 2>&1
check "--status shows the keep-alive and its result" \
  logged "$OUT/status-kept-alive.txt" "demo: online for [01] min; last keep-alive .*: the page shows the member's signs"

kill -TERM "$service"
wait "$service"
status=$?
check "SIGTERM ends the service with status 0 (got $status)" [ "$status" -eq 0 ]
check "the forum saw both logouts" wait_until 5 count_at_least "$DEMO_LOG" "logout " 2
sleep 0.2
kill "$listener"
check "the watchdog hears from the service every second (WatchdogSec=2s)" count_at_least "$NOTIFY_LOG" "^WATCHDOG=1" 50
line_of() { grep -n -m1 -- "$1" "$NOTIFY_LOG" | cut -d: -f1; }
in_order() {
  local ready status stopping
  ready=$(line_of '^READY=1$') status=$(line_of '^STATUS=logging every account out$') stopping=$(line_of '^STOPPING=1$')
  [ -n "$ready" ] && [ -n "$status" ] && [ -n "$stopping" ] && [ "$ready" -lt "$status" ] && [ "$status" -lt "$stopping" ]
}
check "READY, STATUS and STOPPING arrive in that order" in_order
check "every journal line starts with its priority and has no time of its own" \
  bash -c "! grep -v -E '^<[3467]>quellon\.[a-z]+: ' '$SERVICE_LOG' && ! grep -q -E '^<.>[0-9]{4}-' '$SERVICE_LOG'"
check "info lines are <6>" logged "$SERVICE_LOG" "^<6>quellon.service: keeping 2 account(s) online"
check "the status file is removed at the end" bash -c "! ls '$XDG_RUNTIME_DIR'/quellon-onlined/*.status 2>/dev/null"
"$SERVICE" --status >"$OUT/status-stopped.txt" 2>&1
status=$?
check "--status without a running service ends with 3 (got $status)" [ "$status" -eq 3 ]

# 4. SSL_CERT_FILE is honoured as OpenSSL programs do.
rm "$XDG_CONFIG_HOME/quellon-online/quellon-online.conf"
CREDENTIALS_DIRECTORY=$credentials SSL_CERT_FILE=$tls/ca.pem \
  "$SERVICE" --forum "$FORUM" --maker "$MAKER" --account demo >"$OUT/ssl-cert-file.log" 2>&1 &
service=$!
check "with SSL_CERT_FILE naming the CA the member logs in" \
  wait_until 30 logged "$OUT/ssl-cert-file.log" "\[demo\] login accepted"
kill -TERM "$service"
wait "$service"

check "no password in any log, status or notification" no_password_in "$OUT"/[!d]*.log "$OUT"/*.txt
[ "$failures" -eq 0 ] || { echo "FAILED: $failures check(s); logs in $OUT"; exit 1; }
echo "PASSED"
