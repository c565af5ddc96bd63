# Shared by the end-to-end tests: skipping without a display, starting
# helpers and the program, waiting for windows, cleaning up what was started.
# A test sources this file; PROGRAM and OUTPUT_DIR come from ctest.

SKIP=77
STARTED_PIDS=()

skip() {
  echo "SKIPPED: $*"
  exit "$SKIP"
}

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Skips the test unless an X display and every named tool are there.
require_display_and_tools() {
  [ -n "${DISPLAY:-}" ] || skip "no DISPLAY: run under Xvfb (scripts/test.sh starts one)"
  local tool
  for tool in xprop "$@"; do
    command -v "$tool" >/dev/null || skip "$tool missing (run scripts/deps.sh)"
  done
  hold_display || skip "cannot open display $DISPLAY"
}

# Xvfb resets itself whenever its last client disconnects (unless started
# with -noreset), and a connection made during the reset fails. A client that
# stays connected for the whole test keeps the server from resetting.
hold_display() {
  local attempt
  for attempt in $(seq 20); do
    start xprop -root -spy _NET_ACTIVE_WINDOW
    sleep 0.2
    kill -0 "$LAST_PID" 2>/dev/null && return 0
  done
  return 1
}

# Ends, by their ids, the processes this test started.
stop_started() {
  local pid
  for pid in "${STARTED_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${STARTED_PIDS[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
}
trap stop_started EXIT

# Runs a command in the background and remembers it for the clean-up.
start() {
  "$@" >"$OUTPUT_DIR/$(basename "$1").log" 2>&1 &
  STARTED_PIDS+=("$!")
  LAST_PID=$!
}

# Polls a condition every 0.1 s for up to $1 seconds.
wait_until() {
  local seconds=$1
  shift
  local tries=$((seconds * 10))
  while ! "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

# The window with exactly this title belonging to the process, if mapped.
window_of() {
  xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null | head -n 1
}

has_window() {
  [ -n "$(window_of "$1" "$2")" ]
}

# Whether the window manager lists the window (its taskbar entry). Reads the
# whole list first: an early-exiting grep would break the pipe under pipefail.
is_managed() {
  local listed
  listed=$(wmctrl -l | awk '{print tolower($1)}')
  [[ $'\n'"$listed"$'\n' == *$'\n'"$(printf '0x%08x' "$1")"$'\n'* ]]
}

is_not_managed() {
  ! is_managed "$1"
}

map_state() {
  xwininfo -id "$1" | awk '/Map State:/ {print $3}'
}

is_viewable() {
  [ "$(map_state "$1")" = IsViewable ]
}

is_unmapped() {
  [ "$(map_state "$1")" = IsUnMapped ]
}

has_exited() {
  ! kill -0 "$1" 2>/dev/null
}

# Saves a screenshot of the window and fails when it is blank.
screenshot() {
  local window=$1 file=$2
  import -window "$window" "$file" || fail "import could not capture window $window"
  local colours
  colours=$(identify -format '%k' "$file")
  [ "$colours" -gt 2 ] || fail "$file is blank ($colours colours)"
  echo "screenshot: $file ($(identify -format '%wx%h' "$file"), $colours colours)"
}
