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
