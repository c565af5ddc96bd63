#!/usr/bin/env bash
# --check of both built programs against the demo forum in each dialect and
# variant, with demo's password in a real Secret Service (a headless
# gnome-keyring on a session bus of its own) and no display: with the
# matching example profile every finding holds (status 0); with the default
# profile the older dialect's welcome is not recognised (status 1,
# welcome-phrases named); without an account the check ends with 4; on every
# dialect and variant the section --check proposes for a site without a
# profile, pasted into a configuration file, passes (status 0). The output
# of each run is kept in OUTPUT_DIR/<run>-<program>.txt.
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
  check "$run: every finding starts with ok, fail or skip, its quotes indented" \
    bash -c 'sed "/^; proposed/,\$d" "$0" | grep -v -e "^ok " -e "^fail " -e "^skip " -e "^    " | grep -q . && exit 1 || exit 0' \
    "$OUTPUT_DIR/$run-window.txt"
  check "$run: a proposed [forum] section follows" grep -qx '\[forum\]' "$OUTPUT_DIR/$run-window.txt"
  check "$run: no password printed or logged" bash -c '! grep -q demo123 "$@"' _ "$OUTPUT_DIR/$run"-*
  echo "# $run:"
  sed 's/^/#   /' "$OUTPUT_DIR/$run-window.txt"
}

# Checks a site without a profile, then with the section that check
# proposed, pasted into a configuration file. Arguments: name of the run,
# the site's options.
check_proposal() {
  local run=$1
  shift
  "$WINDOW_PROGRAM" "$@" --check --login demo >"$OUTPUT_DIR/$run-no-profile.txt" 2>"$OUTPUT_DIR/$run-no-profile.log"
  sed -n '/^; proposed/,$p' "$OUTPUT_DIR/$run-no-profile.txt" >"$OUTPUT_DIR/$run-proposed.conf"
  check "$run: a section is proposed" grep -qx '\[forum\]' "$OUTPUT_DIR/$run-proposed.conf"
  check_both "$run" 0 "$run-proposed" "$@" --config "$OUTPUT_DIR/$run-proposed.conf"
}

# Starts the demo forum with these options; sets forum (its process) and
# sites (the options that point the programs at it).
start_demo_forum() {
  local name=$1 forum_port
  shift
  forum_port=$(free_port)
  "$DEMO_FORUM" --forum-port "$forum_port" --maker-port "$(free_port)" "$@" \
    >"$OUTPUT_DIR/demo-forum-$name.log" 2>&1 </dev/null &
  forum=$!
  wait_until 10 grep -q "demo forum" "$OUTPUT_DIR/demo-forum-$name.log" \
    || { echo "not ok - the demo forum ($name) did not start"; return 1; }
  sites=(--forum "http://127.0.0.1:$forum_port")
  printf 'demo123\n' | "$WINDOW_PROGRAM" "${sites[@]}" --store-password demo >/dev/null 2>&1 \
    || { echo "not ok - storing demo's password"; return 1; }
}

stop_demo_forum() {
  local name=$1
  check "$name: every login the checks made was logged out" \
    [ "$(grep -c 'login     demo: succeeded' "$OUTPUT_DIR/demo-forum-$name.log")" \
      -eq "$(grep -c 'logout    demo' "$OUTPUT_DIR/demo-forum-$name.log")" ]
  kill "$forum"
  wait "$forum" 2>/dev/null
}

in_session() {
  start_unlocked_keyring || return
  local dialect variant forum sites profile status
  for dialect in seed older newer; do
    start_demo_forum "$dialect" --dialect "$dialect" || return 1
    profile=()
    [ "$dialect" = seed ] || profile=(--config "$EXAMPLES_DIR/$dialect-forum.conf")
    check_both "$dialect" 0 "$dialect" "${sites[@]}" "${profile[@]}"
    if [ "$dialect" = older ]; then
      check_both "$dialect" 1 older-default-profile "${sites[@]}"
      check "older, default profile: the finding names welcome-phrases" \
        grep -q '^fail welcome-phrases: ' "$OUTPUT_DIR/older-default-profile-window.txt"
    fi
    if [ "$dialect" = seed ]; then
      "$WINDOW_PROGRAM" "${sites[@]}" --check >"$OUTPUT_DIR/no-account.txt" 2>&1
      status=$?
      check "seed, no account: --check ends with 4 (got $status)" [ "$status" -eq 4 ]
      check "seed, no account: it says the welcome was not checked" \
        grep -q '^skip welcome-phrases: ' "$OUTPUT_DIR/no-account.txt"
    fi
    check_proposal "$dialect" "${sites[@]}"
    stop_demo_forum "$dialect"
  done
  for variant in login-link-parameters logout-confirmation login-box name-case guest-without-signs; do
    start_demo_forum "$variant" --variant "$variant" || return 1
    check_proposal "$variant" "${sites[@]}"
    stop_demo_forum "$variant"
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
