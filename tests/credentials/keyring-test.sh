#!/usr/bin/env bash
# The built program's keyring commands against a real Secret Service: a
# headless gnome-keyring on a session bus of its own, in a temporary home.
# Usage: keyring-test.sh PROGRAM NO_SECRET_SERVICE_BUS_CONFIG
# Exits 77 (skipped) when gnome-keyring cannot run here.
set -uo pipefail
source "$(dirname "$0")/../support/keyring-session.sh"

SKIP=$KEYRING_SKIP
FORUM=http://127.0.0.1:8780
PASSWORD='s3cret 密码'
failures=0

skip() {
  echo "SKIPPED: $*"
  exit "$SKIP"
}

# expect STATUS WHAT COMMAND...: runs the command, with $STDIN (empty unless
# set) on its standard input, and checks its exit status.
expect() {
  local want=$1 what=$2
  shift 2
  local output status
  output=$(printf '%s' "${STDIN:-}" | timeout 60 "$@" 2>&1)
  status=$?
  if [ "$status" -eq "$want" ]; then
    echo "ok - $what (status $status)"
  else
    echo "not ok - $what: status $status, expected $want"
    echo "$output" | sed 's/^/    /'
    failures=$((failures + 1))
  fi
}

default_collection_locked() {
  dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets/aliases/default \
    org.freedesktop.DBus.Properties.Get string:org.freedesktop.Secret.Collection string:Locked 2>/dev/null \
    | grep -q 'boolean true'
}

# Inside a session bus: the keyring unlocked with a known password.
unlocked_keyring() {
  start_unlocked_keyring || return
  STDIN="$PASSWORD"$'\n' expect 0 "--store-password with the password on stdin" "$PROGRAM" --store-password alice
  local found
  found=$(secret-tool lookup user "alice@$FORUM" server quellon-online)
  if [ "$found" = "$PASSWORD" ]; then
    echo "ok - the keyring holds the password under the account and the forum"
  else
    echo "not ok - secret-tool found '$found' for alice@$FORUM"
    failures=$((failures + 1))
  fi
  expect 66 "another forum does not see it" "$PROGRAM" --forum http://bbs.example.org --forget-password alice
  expect 65 "--store-password with nothing on stdin" "$PROGRAM" --store-password bob
  QT_QPA_PLATFORM=offscreen expect 66 "--login of an account without a password" "$PROGRAM" --login bob
  expect 64 "the keyring reader a --login starts answers only its parent" \
    "$PROGRAM" --keyring-reader-for-parent alice "$FORUM"
  if "$PROGRAM" --keyring-reader-for-parent alice "$FORUM" 2>&1 | grep -q "${PASSWORD%% *}"; then
    echo "not ok - the keyring reader printed the password"
    failures=$((failures + 1))
  else
    echo "ok - the keyring reader prints no password"
  fi
  expect 0 "--forget-password" "$PROGRAM" --forget-password alice
  expect 66 "--forget-password again" "$PROGRAM" --forget-password alice
  # Left for the locked keyring.
  STDIN="$PASSWORD"$'\n' expect 0 "--store-password again" "$PROGRAM" --store-password alice
  return "$failures"
}

# Inside a session bus: the same keyring, started without its password.
locked_keyring() {
  eval "$(gnome-keyring-daemon --start --components=secrets)" || return "$SKIP"
  secret_service_ready || return "$SKIP"
  if ! default_collection_locked; then
    echo "ok - # SKIP the locked keyring: gnome-keyring opened its collection without the password"
    return 0
  fi
  STDIN="$PASSWORD"$'\n' expect 77 "--store-password into a locked keyring" "$PROGRAM" --store-password bob
  expect 77 "--forget-password of a locked entry" "$PROGRAM" --forget-password alice
  QT_QPA_PLATFORM=offscreen expect 77 "--login with a locked entry" "$PROGRAM" --login alice
  return "$failures"
}

if [ "${1:-}" = --in-session ]; then
  PROGRAM=$3
  "$2"
  exit $?
fi

PROGRAM=${1:?usage: keyring-test.sh PROGRAM NO_SECRET_SERVICE_BUS_CONFIG}
NO_SECRET_SERVICE_BUS=${2:?usage: keyring-test.sh PROGRAM NO_SECRET_SERVICE_BUS_CONFIG}
keyring_tools_present || skip "a keyring tool is missing (run scripts/deps.sh)"
use_temporary_home

for phase in unlocked_keyring locked_keyring; do
  dbus-run-session -- bash "$0" --in-session "$phase" "$PROGRAM" 2> >(grep -v 'fd limit' >&2)
  status=$?
  [ "$status" -eq "$SKIP" ] && skip "the headless gnome-keyring did not come up on the session bus"
  failures=$((failures + status))
done

expect 78 "a session bus without a Secret Service" \
  dbus-run-session --config-file="$NO_SECRET_SERVICE_BUS" -- "$PROGRAM" --forget-password alice
DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent expect 78 "no session bus" "$PROGRAM" --forget-password alice
DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent QT_QPA_PLATFORM=offscreen expect 78 "--login without a session bus" \
  "$PROGRAM" --login alice

[ "$failures" -eq 0 ] || { echo "FAILED: $failures check(s)"; exit 1; }
echo "PASSED"
