#!/usr/bin/env bash
# --check of both built programs against the demo forum in each dialect,
# with demo's password in a real Secret Service (a headless gnome-keyring on
# a session bus of its own) and no display: with the matching example
# profile every finding holds (status 0); with the default profile the older
# dialect's welcome is not recognised (status 1, welcome-phrases named). The
# findings of each run are kept in OUTPUT_DIR/<dialect>-<program>.txt.
# Usage: check-command-test.sh WINDOW_PROGRAM SERVICE DEMO_FORUM EXAMPLES_DIR OUTPUT_DIR
# Exits 77 (skipped) when gnome-keyring cannot run here.
set -uo pipefail
source "$(dirname "$0")/../support/keyring-session.sh"
source "$(dirname "$0")/../support/wait-until.sh"
source "$(dirname "$0")/../support/script-checks.sh"

# Runs both programs' --check; each must end with the expected status.
# Arguments: dialect, expected status, name of the run, options.
check_both() {
  local dialect=$1 expected=$2 run=$3 status
  shift 3
  "$WINDOW_PROGRAM" "$@" --check --login demo >"$OUTPUT_DIR/$run-window.txt" 2>"$OUTPUT_DIR/$run-window.log"
  status=$?
  check "$run: quellon-online --check ends with $expected (got $status)" [ "$status" -eq "$expected" ]
  "$SERVICE" "$@" --check --account demo >"$OUTPUT_DIR/$run-service.txt" 2>"$OUTPUT_DIR/$run-service.log"
  status=$?
  check "$run: quellon-onlined --check ends with $expected (got $status)" [ "$status" -eq "$expected" ]
  check "$run: both print the same findings" diff -q "$OUTPUT_DIR/$run-window.txt" "$OUTPUT_DIR/$run-service.txt"
  check "$run: every line starts with ok or fail" \
    bash -c '! grep -v -e "^ok " -e "^fail " "$0"' "$OUTPUT_DIR/$run-window.txt"
  check "$run: no password printed or logged" bash -c '! grep -q demo123 "$@"' _ "$OUTPUT_DIR/$run"-*
  echo "# $run:"
  sed 's/^/#   /' "$OUTPUT_DIR/$run-window.txt"
}

in_session() {
  start_unlocked_keyring || return
  local dialect forum_port forum sites profile
  for dialect in seed older newer; do
    forum_port=$(free_port)
    "$DEMO_FORUM" --forum-port "$forum_port" --maker-port "$(free_port)" --dialect "$dialect" \
      >"$OUTPUT_DIR/demo-forum-$dialect.log" 2>&1 </dev/null &
    forum=$!
    wait_until 10 grep -q "demo forum" "$OUTPUT_DIR/demo-forum-$dialect.log" \
      || { echo "not ok - the demo forum ($dialect) did not start"; return 1; }
    sites=(--forum "http://127.0.0.1:$forum_port")
    printf 'demo123\n' | "$WINDOW_PROGRAM" "${sites[@]}" --store-password demo >/dev/null 2>&1 \
      || { echo "not ok - storing demo's password"; return 1; }

    profile=()
    [ "$dialect" = seed ] || profile=(--config "$EXAMPLES_DIR/$dialect-forum.conf")
    check_both "$dialect" 0 "$dialect" "${sites[@]}" "${profile[@]}"
    if [ "$dialect" = older ]; then
      check_both "$dialect" 1 older-default-profile "${sites[@]}"
      check "older, default profile: the finding names welcome-phrases" \
        grep -q '^fail welcome-phrases: ' "$OUTPUT_DIR/older-default-profile-window.txt"
    fi
    check "$dialect: every login the checks made was logged out" \
      [ "$(grep -c 'login     demo: succeeded' "$OUTPUT_DIR/demo-forum-$dialect.log")" \
        -eq "$(grep -c 'logout    demo' "$OUTPUT_DIR/demo-forum-$dialect.log")" ]
    kill "$forum"
    wait "$forum" 2>/dev/null
  done
  return "$failures"
}

if [ "${1:-}" = --in-session ]; then
  shift
  WINDOW_PROGRAM=$1 SERVICE=$2 DEMO_FORUM=$3 EXAMPLES_DIR=$4 OUTPUT_DIR=$5
  in_session
  exit $?
fi

[ $# -eq 5 ] || { echo "usage: check-command-test.sh WINDOW_PROGRAM SERVICE DEMO_FORUM EXAMPLES_DIR OUTPUT_DIR" >&2; exit 2; }
keyring_tools_present || { echo "SKIPPED: a keyring tool is missing (run scripts/deps.sh)"; exit 77; }
mkdir -p "$5"
use_temporary_home
dbus-run-session -- bash "$0" --in-session "$@" 2> >(grep -v 'fd limit' >&2)
status=$?
[ "$status" -eq 77 ] && { echo "SKIPPED: the headless gnome-keyring did not come up on the session bus"; exit 77; }
[ "$status" -eq 0 ] || { echo "FAILED: $status check(s); outputs in $5"; exit 1; }
echo "PASSED"
