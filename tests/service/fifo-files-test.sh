#!/usr/bin/env bash
# Every file the service reads, named as a FIFO that no one writes to: the
# start does not wait for it, but ends at once (or goes on without it) with
# a line naming the option, key or variable that named it.
# Usage: fifo-files-test.sh SERVICE OUTPUT_DIR
set -uo pipefail
source "$(dirname "$0")/../support/script-checks.sh"

[ $# -eq 2 ] || { echo "usage: fifo-files-test.sh SERVICE OUTPUT_DIR" >&2; exit 2; }
SERVICE=$1 OUT=$2

rm -rf "$OUT"
mkdir -p "$OUT"
unset DISPLAY WAYLAND_DISPLAY NOTIFY_SOCKET JOURNAL_STREAM SSL_CERT_FILE RUNTIME_DIRECTORY
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
export HOME=$OUT/home XDG_CONFIG_HOME=$OUT/config XDG_RUNTIME_DIR=$OUT/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" && mkdir -m 0700 "$XDG_RUNTIME_DIR"

fifo=$OUT/fifo
mkfifo "$fifo"
printf '[General]\nca-file=%s\n' "$fifo" >"$OUT/ca-file.conf"
credentials=$OUT/credentials
mkdir -m 0700 "$credentials"
mkfifo -m 0600 "$credentials/demo"
empty_credentials=$OUT/empty-credentials
mkdir -m 0700 "$empty_credentials"

# name | environment | options | expected status | expected line
cases=(
  "--config|-|--config $fifo --account demo|64|configuration file $fifo is not a regular file"
  "--accounts-file|-|--accounts-file $fifo|64|--accounts-file: $fifo is not a regular file"
  "ca-file|-|--config $OUT/ca-file.conf --account demo|64|ca-file: $fifo is not a regular file"
  "SSL_CERT_FILE|SSL_CERT_FILE=$fifo CREDENTIALS_DIRECTORY=$empty_credentials|--account demo|66|SSL_CERT_FILE is not used: $fifo is not a regular file"
  "a credential file|CREDENTIALS_DIRECTORY=$credentials|--account demo|66|$credentials/demo is not a regular file"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name environment options expected line <<<"$entry"
  [ "$environment" = - ] && environment=
  log="$OUT/${name//[^a-zA-Z_-]/_}.log"
  # shellcheck disable=SC2086 # the options and variables are split on purpose
  env $environment timeout 20 "$SERVICE" $options >"$log" 2>&1
  status=$?
  check "$name as a FIFO: the start does not wait for it (status $status)" [ "$status" -ne 124 ]
  check "$name as a FIFO: the start ends with status $expected (got $status)" [ "$status" -eq "$expected" ]
  check "$name as a FIFO: one line says so" [ "$(grep -cF -- "$line" "$log")" -eq 1 ]
done

[ "$failures" -eq 0 ] || { echo "FAILED: $failures check(s); the logs are in $OUT"; exit 1; }
echo "PASSED"
