# A Secret Service with no desktop, for the end-to-end tests and the demo:
# gnome-keyring on a session bus of its own (started by dbus-run-session),
# in a temporary home, unlocked with a password only the caller knows.
# Sourced by scripts; the functions return 77 (skipped) when the keyring
# cannot come up here.

KEYRING_SKIP=77

# Every program started from here on keeps its files in a fresh directory
# that is removed on exit.
use_temporary_home() {
  KEYRING_HOME=$(mktemp -d)
  trap 'rm -rf "$KEYRING_HOME"' EXIT
  export HOME=$KEYRING_HOME XDG_CONFIG_HOME=$KEYRING_HOME/config XDG_DATA_HOME=$KEYRING_HOME/data
  export XDG_CACHE_HOME=$KEYRING_HOME/cache XDG_RUNTIME_DIR=$KEYRING_HOME/run
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  # No display: an unlock prompt fails at once instead of waiting for a user.
  unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
}

# Whether every tool the headless keyring needs is installed.
keyring_tools_present() {
  local tool
  for tool in dbus-run-session dbus-send gnome-keyring-daemon secret-tool; do
    command -v "$tool" >/dev/null || return 1
  done
}

# Waits up to 5 s for a Secret Service on the session bus.
secret_service_ready() {
  local attempt
  for attempt in $(seq 50); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
      string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true' && return 0
    sleep 0.1
  done
  return 1
}

# Inside dbus-run-session: the keyring, created or opened with a known
# password, so nothing prompts.
start_unlocked_keyring() {
  eval "$(printf 'keyring-password' | gnome-keyring-daemon --unlock --components=secrets)" || return "$KEYRING_SKIP"
  secret_service_ready || return "$KEYRING_SKIP"
}

# The end-to-end scripts' report: check, and free_port for their servers.
source "$(dirname "${BASH_SOURCE[0]}")/script-checks.sh"

# Runs the calling script again as "SCRIPT --in-session ARGUMENTS..." on a
# session bus of its own, in a temporary home, and ends with PASSED, SKIPPED
# (status 77) or FAILED. The last argument is the output directory: it is
# created first, and the failure message points at it.
run_in_keyring_session() {
  local script=$1
  shift
  local output_dir=${!#}
  keyring_tools_present || { echo "SKIPPED: a keyring tool is missing (run scripts/deps.sh)"; exit "$KEYRING_SKIP"; }
  mkdir -p "$output_dir"
  use_temporary_home
  dbus-run-session -- bash "$script" --in-session "$@" 2> >(grep -v 'fd limit' >&2)
  local status=$?
  [ "$status" -eq "$KEYRING_SKIP" ] && { echo "SKIPPED: the headless gnome-keyring did not come up on the session bus"; exit "$KEYRING_SKIP"; }
  [ "$status" -eq 0 ] || { echo "FAILED: $status check(s); logs in $output_dir"; exit 1; }
  echo "PASSED"
  exit 0
}
