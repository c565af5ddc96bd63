#!/bin/bash
# The threads of a running quellon-onlined keeping N demo members online, as
# /proc lists them (by name), and its resident memory, started the real way:
# passwords from credential files, or with --keyring from a headless
# gnome-keyring on a session bus of its own (dbus-run-session).
#
#   bench/service_threads.sh [--keyring] [N]     (N accounts, 2 by default)
#
# BUILD_DIR names the build tree (build/release by default).
set -eu
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build/release}
if [ "${1:-}" = --keyring ]; then
  shift
  if [ "${QUELLON_IN_KEYRING_SESSION:-}" != 1 ]; then
    QUELLON_IN_KEYRING_SESSION=1 exec dbus-run-session -- "$0" --keyring "$@"
  fi
  keyring=1
else
  keyring=0
fi
count=${1:-2}
source tests/support/keyring-session.sh
# Sets a trap of its own, which the one below replaces.
[ "$keyring" = 1 ] && use_temporary_home
port=$(free_port)
maker_port=$(free_port)
while [ "$maker_port" = "$port" ]; do maker_port=$(free_port); done
work=$(mktemp -d)
forum_pid=
service_pid=
cleanup() {
  if [ -n "$service_pid" ]; then kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true; fi
  if [ -n "$forum_pid" ]; then kill "$forum_pid" 2>/dev/null || true; fi
  rm -rf "$work" "${KEYRING_HOME:-}"
}
trap cleanup EXIT

"$build/tools/demo-forum/demo-forum" --forum-port "$port" --maker-port "$maker_port" --members "$count" \
  > "$work/forum.log" 2>&1 &
forum_pid=$!
forum=http://127.0.0.1:$port
accounts=()
for number in $(seq "$count"); do accounts+=(--account "member$number"); done

if [ "$keyring" = 1 ]; then
  start_unlocked_keyring || { echo "no keyring here"; exit 77; }
  # The window program stores; the service only reads.
  for number in $(seq "$count"); do
    printf 'pass%d\n' "$number" | "$build/src/app/quellon-online" --forum "$forum" --store-password "member$number" \
      > /dev/null 2>&1 || { echo "storing member$number's password failed (build the test preset)"; exit 1; }
  done
  source=keyring
else
  mkdir -m 700 "$work/credentials"
  for number in $(seq "$count"); do
    (umask 077; printf 'pass%d' "$number" > "$work/credentials/member$number")
  done
  export CREDENTIALS_DIRECTORY=$work/credentials
  source="credential files"
fi

RUNTIME_DIRECTORY=$work "$build/src/service/quellon-onlined" --forum "$forum" --maker "http://127.0.0.1:$maker_port" \
  "${accounts[@]}" > "$work/service.log" 2>&1 &
service_pid=$!
# Every login is made, and each account's thread waits for its keep-alive reload.
for _ in $(seq 120); do
  [ "$(grep -c 'login accepted' "$work/service.log" || true)" -ge "$count" ] && break
  sleep 0.5
done
sleep 5
kill -0 "$service_pid" 2>/dev/null || { echo "quellon-onlined ended:"; cat "$work/service.log"; exit 1; }
threads=$(ls "/proc/$service_pid/task" | wc -l)
echo "quellon-onlined, $count account(s), passwords from $source: $threads threads"
for task in /proc/"$service_pid"/task/*; do cat "$task/comm"; done | sort | uniq -c
grep -E 'VmRSS' "/proc/$service_pid/status"
