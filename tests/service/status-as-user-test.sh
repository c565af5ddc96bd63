#!/usr/bin/env bash
# --status as the normal user a user unit runs as, beside the running
# service: the service is non-dumpable, so that user cannot read its
# /proc/PID/exe; --status still sees it running and leaves its file alone.
# Run as root, the service and --status run as nobody (setpriv); run as
# another user, as that user.
# Usage: status-as-user-test.sh SERVICE DEMO_FORUM OUTPUT_DIR
# Exits 77 (skipped) when root cannot switch to nobody.
set -uo pipefail
source "$(dirname "$0")/../support/wait-until.sh"
source "$(dirname "$0")/../support/script-checks.sh"

[ $# -eq 3 ] || { echo "usage: status-as-user-test.sh SERVICE DEMO_FORUM OUTPUT_DIR" >&2; exit 2; }
SERVICE=$1 DEMO_FORUM=$2 OUT=$3

# The command that runs the rest of its line as that user.
run_as=()
[ "$(id -u)" -ne 0 ] || run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
as_user() { "${run_as[@]}" "$@"; }
if [ "$(id -u)" -eq 0 ]; then
  as_user true 2>/dev/null || { echo "SKIPPED: setpriv cannot switch to the user nobody"; exit 77; }
  as_user test -x "$SERVICE" || { echo "SKIPPED: nobody cannot run $SERVICE (a folder on its way is closed)"; exit 77; }
fi
logged() { grep -q -- "$2" "$1"; }
status_shows_online() { as_user "$SERVICE" --status 2>/dev/null | grep -q '^  demo: online'; }

rm -rf "$OUT"
mkdir -p "$OUT"
unset DISPLAY WAYLAND_DISPLAY NOTIFY_SOCKET JOURNAL_STREAM SSL_CERT_FILE RUNTIME_DIRECTORY
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
export HOME=$OUT/home XDG_CONFIG_HOME=$OUT/home/.config XDG_RUNTIME_DIR=$OUT/runtime
credentials=$OUT/credentials
mkdir -p "$HOME" && mkdir -m 0700 "$XDG_RUNTIME_DIR" "$credentials"
printf 'demo123\n' >"$credentials/demo" && chmod 0600 "$credentials/demo"
[ "$(id -u)" -ne 0 ] || chown -R 65534:65534 "$HOME" "$XDG_RUNTIME_DIR" "$credentials"

forum_port=$(free_port)
maker_port=$(free_port)
DEMO_LOG=$OUT/demo-forum.log
"$DEMO_FORUM" --forum-port "$forum_port" --maker-port "$maker_port" >"$DEMO_LOG" 2>&1 &
forum=$!
trap 'kill "$forum" 2>/dev/null; [ -n "${service:-}" ] && kill "$service" 2>/dev/null' EXIT
wait_until 10 logged "$DEMO_LOG" "demo forum http://" || { echo "FAILED: the demo forum did not start"; cat "$DEMO_LOG"; exit 1; }

# Started directly, not through as_user, so that $! is the service itself.
CREDENTIALS_DIRECTORY=$credentials "${run_as[@]}" "$SERVICE" --forum "http://127.0.0.1:$forum_port" \
  --maker "http://127.0.0.1:$maker_port" --account demo >"$OUT/quellon-onlined.log" 2>&1 &
service=$!
check "--status as $(as_user id -un) sees the member online" wait_until 30 status_shows_online
pid=$(basename "$(ls "$XDG_RUNTIME_DIR"/quellon-onlined/*.status)" .status)
check "the user cannot read the non-dumpable service's /proc/$pid/exe" bash -c "[ -n '$pid' ] && ! ${run_as[*]} readlink /proc/$pid/exe 2>/dev/null"
as_user "$SERVICE" --status >"$OUT/status-running.txt" 2>&1
status=$?
check "--status of the running service ends with 0 (got $status)" [ "$status" -eq 0 ]
check "--status names the service" logged "$OUT/status-running.txt" "^quellon-onlined (pid $pid) on http://127.0.0.1:[0-9]*: 1/1 online"
check "the running service's status file is still there" test -f "$XDG_RUNTIME_DIR/quellon-onlined/$pid.status"
check "its folder is private" [ "$(stat -c %a "$XDG_RUNTIME_DIR/quellon-onlined")" = 700 ]

kill -TERM "$service"
wait "$service"
status=$?
service=
check "SIGTERM ends the service with status 0 (got $status)" [ "$status" -eq 0 ]
as_user "$SERVICE" --status >"$OUT/status-stopped.txt" 2>&1
status=$?
check "--status after the end ends with 3 (got $status)" [ "$status" -eq 3 ]
check "nothing of the service is left in its folder" [ -z "$(ls -A "$XDG_RUNTIME_DIR/quellon-onlined")" ]

[ "$failures" -eq 0 ] || { echo "FAILED: $failures check(s); the logs are in $OUT"; cat "$OUT/quellon-onlined.log"; exit 1; }
echo "PASSED"
