#!/usr/bin/env bash
# Shows the headless service keeping the demo forum's two members online
# without a window, a keyring or a D-Bus session bus, the way a small box
# runs it: their passwords are credential files (as systemd hands them over
# in $CREDENTIALS_DIRECTORY), the service logs both in, --status shows them,
# the forum forgets one login and the service logs that member in again at
# its next keep-alive reload, and SIGTERM logs both out.
# Prints the forum's record and the service's log as it goes.
# Usage: demo-headless.sh OUTPUT_DIR SERVICE DEMO_FORUM
set -euo pipefail
source "$(dirname "$0")/../tests/support/wait-until.sh"

[ $# -eq 3 ] || { echo "usage: demo-headless.sh OUTPUT_DIR SERVICE DEMO_FORUM" >&2; exit 2; }
OUTPUT_DIR=$1 SERVICE=$2 DEMO_FORUM=$3
DEMO_LOG=$OUTPUT_DIR/demo-forum.log
SERVICE_LOG=$OUTPUT_DIR/quellon-onlined.log
FORUM=http://127.0.0.1:8780
MAKER=http://127.0.0.1:8781

say() { echo "--- $*"; }
# The forum prints a "reload" line for each page a logged-in member loads.
reloads_of() { grep -c -- "reload    $1:" "$DEMO_LOG" || true; }
wait_for() {
  local seconds=$1 what=$2
  shift 2
  wait_until "$seconds" "$@" || { echo "demo: $what did not happen within $seconds s" >&2; exit 1; }
}
both_online() { [ "$(reloads_of demo)" -ge 1 ] && [ "$(reloads_of 测试会员)" -ge 1 ]; }
service_says() { "$SERVICE" --status 2>/dev/null | grep -q -- "$1"; }
demo_back() { grep -q -- "\[demo\] re-login: the forum greets the member again" "$SERVICE_LOG"; }

# No desktop: no session bus (so no keyring), no display.
unset DISPLAY WAYLAND_DISPLAY
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
export XDG_RUNTIME_DIR=$OUTPUT_DIR/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"

# The forum reads its commands from a pipe the demo keeps open.
mkfifo "$OUTPUT_DIR/forum-commands"
"$DEMO_FORUM" <"$OUTPUT_DIR/forum-commands" >"$DEMO_LOG" 2>&1 &
forum=$!
exec 3>"$OUTPUT_DIR/forum-commands"
trap 'kill "$forum" 2>/dev/null || true' EXIT
wait_for 10 "the demo forum's start" grep -q "demo forum" "$DEMO_LOG"

say "the two members' passwords as credential files, readable by this user alone"
credentials=$OUTPUT_DIR/credentials
mkdir -m 0700 "$credentials"
# A systemd credential's name is ASCII: 测试会员's is named ceshi-member.
(umask 077 && printf 'demo123\n' >"$credentials/demo" && printf 'ceshi123\n' >"$credentials/ceshi-member")
ls -l "$credentials"

say "CREDENTIALS_DIRECTORY=$credentials quellon-onlined --account demo --account 测试会员=ceshi-member"
CREDENTIALS_DIRECTORY=$credentials "$SERVICE" --forum "$FORUM" --maker "$MAKER" --account demo --account 测试会员=ceshi-member \
  2>"$SERVICE_LOG" &
service=$!
wait_for 30 "both logins" both_online
say "both members are online (the forum's record so far):"
cat "$DEMO_LOG"
wait_for 10 "the service's status" service_says "2/2 online"
say "quellon-onlined --status"
"$SERVICE" --status

say "the forum forgets demo's login; the service notices at its next keep-alive reload (within 60 s)"
echo "drop demo" >&3
wait_for 90 "demo's new login" demo_back
say "demo is online again:"
grep -- "\[demo\]" "$SERVICE_LOG" | grep -e dropped -e re-login
"$SERVICE" --status

say "SIGTERM: every account is logged out, then the service ends"
kill -TERM "$service"
status=0
wait "$service" || status=$?
say "quellon-onlined ended with status $status"
sleep 0.3
say "the forum's record:"
cat "$DEMO_LOG"
say "the service's log:"
cat "$SERVICE_LOG"
echo "The logs are in $OUTPUT_DIR"
