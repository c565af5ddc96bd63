# Sourced by the shell tests that report each check as a TAP-like line.

failures=0

# Runs a command as one check: prints "ok - WHAT" or "not ok - WHAT" and
# counts the failures in $failures.
check() {
  local what=$1
  shift
  if "$@"; then
    echo "ok - $what"
  else
    echo "not ok - $what"
    failures=$((failures + 1))
  fi
}

# A loopback port nothing listens on, below Linux's default range of ports
# for outgoing connections (32768-60999), so that no connection another
# test makes can hold it.
free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 12768))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return; }
  done
}
