# Shared by the end-to-end tests: a private X server, starting helpers and
# the program, waiting for windows, cleaning up what was started. A test
# sources this file; PROGRAM, DEMO_FORUM and OUTPUT_DIR come from ctest.
#
# Each test has an X server, ports and an output folder of its own, so the
# tests can run side by side and never touch the user's display.

source "$(dirname "${BASH_SOURCE[0]}")/../support/wait-until.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/script-checks.sh"

SKIP=77
STARTED_PIDS=()

OUTPUT_DIR="$OUTPUT_DIR/$(basename "$0" -test.sh)"
mkdir -p "$OUTPUT_DIR"

# The demo forum and maker site listen on these ports (start_demo_servers);
# the program is pointed at them (SITE_OPTIONS).
choose_ports() {
  FORUM_PORT=$(free_port)
  MAKER_PORT=$(free_port)
  while [ "$MAKER_PORT" = "$FORUM_PORT" ]; do MAKER_PORT=$(free_port); done
  MAKER_HOME="http://127.0.0.1:$MAKER_PORT"
  SITE_OPTIONS=(--forum "http://127.0.0.1:$FORUM_PORT" --maker "$MAKER_HOME")
}
choose_ports

# The program runs one copy per user, found through the runtime directory. A
# private one per run keeps it from handing over to a copy started by another
# test, another run on the machine or the user's own desktop.
PRIVATE_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR=$PRIVATE_RUNTIME_DIR

skip() {
  echo "SKIPPED: $*"
  exit "$SKIP"
}

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Skips the test unless Xvfb and every named tool are there, then starts the
# test's own X server.
require_display_and_tools() {
  local tool
  for tool in Xvfb "$@"; do
    command -v "$tool" >/dev/null || skip "$tool missing (run scripts/deps.sh)"
  done
  start_private_display
}

# Xvfb picks a free display number itself and writes it to the given file
# descriptor once it accepts connections. -noreset keeps it from resetting
# whenever its last client disconnects.
start_private_display() {
  local number_file="$OUTPUT_DIR/display-number"
  rm -f "$number_file"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$number_file" >"$OUTPUT_DIR/Xvfb.log" 2>&1 &
  STARTED_PIDS+=("$!")
  wait_until 20 test -s "$number_file" || fail "Xvfb did not start: $(cat "$OUTPUT_DIR/Xvfb.log")"
  export DISPLAY=":$(cat "$number_file")" QT_QPA_PLATFORM=xcb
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
  rm -rf "$PRIVATE_RUNTIME_DIR"
}
trap stop_started EXIT

# Runs a command in the background and remembers it for the clean-up.
start() {
  "$@" >"$OUTPUT_DIR/$(basename "$1").log" 2>&1 &
  STARTED_PIDS+=("$!")
  LAST_PID=$!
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

# The window's size in pixels, as WIDTHxHEIGHT.
window_size() {
  xwininfo -id "$1" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'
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

# Saves a screenshot of the window and fails when it stays blank. The
# program blocks its thread for 3 s after each page load, so a window can
# wait that long for its first paint.
screenshot() {
  local window=$1 file=$2
  wait_until 15 painted "$window" "$file" || fail "$file is blank"
  echo "screenshot: $file ($(identify -format '%wx%h' "$file"), $(identify -format '%k' "$file") colours)"
}

painted() {
  import -window "$1" "$2" 2>/dev/null && [ "$(identify -format '%k' "$2")" -gt 2 ]
}

# Starts the demo forum and maker site on the test's ports with the given
# extra options, and waits until both answer.
# A port found free can still be taken by another test before the servers
# bind it; they are then tried again on other ports.
start_demo_servers() {
  DEMO_LOG="$OUTPUT_DIR/$(basename "$DEMO_FORUM").log"
  local attempt
  for attempt in 1 2 3; do
    start "$DEMO_FORUM" --forum-port "$FORUM_PORT" --maker-port "$MAKER_PORT" "$@"
    wait_until 10 demo_servers_answer_or_end "$LAST_PID" || fail "the demo servers do not answer: $(cat "$DEMO_LOG")"
    has_exited "$LAST_PID" || return 0
    grep -q 'cannot listen' "$DEMO_LOG" || fail "the demo servers ended: $(cat "$DEMO_LOG")"
    choose_ports
  done
  fail "the demo servers found no free ports: $(cat "$DEMO_LOG")"
}

demo_servers_answer_or_end() {
  has_exited "$1" || { answers "$MAKER_HOME/" && answers "http://127.0.0.1:$FORUM_PORT/index.php"; }
}

answers() {
  curl -s -o /dev/null --max-time 1 "$1"
}

# Whether the demo forum printed a line matching the pattern.
demo_logged() {
  grep -q -- "$1" "$DEMO_LOG"
}

# Answers the message box of the program that has this title with a key.
answer_box() {
  local program=$1 title=$2 key=$3
  wait_until 20 has_window "$program" "$title" || fail "no message box titled $title appeared"
  local box
  box=$(window_of "$program" "$title")
  sleep 0.3  # let the box paint itself before it is captured
  screenshot "$box" "$OUTPUT_DIR/$title.png" >/dev/null
  xdotool windowfocus --sync "$box"
  xdotool key "$key"
}

# Waits for the program to end and checks its exit status.
expect_exit_status() {
  local program=$1 expected=$2
  wait_until 20 has_exited "$program" || fail "the program is still running"
  local status=0
  wait "$program" || status=$?
  [ "$status" -eq "$expected" ] || fail "the program ended with status $status, not $expected"
}

# Command1 sits at (80,136) in the window, 57x41 pixels. Its caption is
# drawn black on the light button face while it is enabled and grey while it
# is disabled. A window that has not been painted yet is black all over, so
# the light face must be there too.
COMMAND1_CENTRE_X=108
COMMAND1_CENTRE_Y=156
login_button_enabled() {
  local window=$1 range
  range=$(import -window "$window" -crop 40x16+88+148 +repage -colorspace Gray -format '%[fx:minima] %[fx:maxima]' info:- 2>/dev/null) || return 1
  awk -v r="$range" 'BEGIN { split(r, v, " "); exit !(v[1] < 0.25 && v[2] > 0.75) }'
}

MAIN_TITLE='【Quellon挂机】'

# Starts openbox unless a window manager already runs. Minimising and close
# requests need one.
start_window_manager() {
  wmctrl -m >/dev/null 2>&1 && return 0
  start openbox --sm-disable
  wait_until 10 wmctrl -m >/dev/null 2>&1 || fail "openbox did not start"
}

# The program with a window manager and a notification area, its window
# listed by the window manager.
start_program_with_tray() {
  start_window_manager
  start_tray_host
  start_demo_servers
  start_program
  wait_until 10 is_managed "$window" || fail "the window manager does not list the window"
}

# Starts the program on the test's forum and maker site, with any further
# options given, and waits for its main window; sets program and window.
start_program() {
  start "$PROGRAM" "${SITE_OPTIONS[@]}" "$@"
  program=$LAST_PID
  wait_until 30 has_window "$program" "$MAIN_TITLE" || fail "no window titled $MAIN_TITLE appeared"
  window=$(window_of "$program" "$MAIN_TITLE")
}

# Once the login button is usable, types the account into Text1 (which has
# the focus), Tab, and the password into Text2, as a user would. The caller
# presses Enter.
type_credentials() {
  wait_until 30 login_button_enabled "$window" || fail "the login button was never enabled"
  xdotool windowfocus --sync "$window"
  enter_text "$1"
  xdotool key Tab
  enter_text "$2"
}

# Types text into the focused field. A character the keyboard map lacks
# (Chinese, say) xdotool binds to a spare key only while it presses it; a
# program slow to read its events then reads the key after the binding is
# gone, and the character is lost. Such text is pasted instead, as a user
# with an input method would get it, from xclip holding the clipboard.
enter_text() {
  if LC_ALL=C grep -q '^[ -~]*$' <<<"$1"; then
    xdotool type --delay 40 "$1"
    return
  fi
  command -v xclip >/dev/null || fail "xclip is missing (run scripts/deps.sh)"
  printf '%s' "$1" >"$OUTPUT_DIR/clipboard.txt"
  start xclip -selection clipboard -quiet -i "$OUTPUT_DIR/clipboard.txt"
  wait_until 10 clipboard_holds "$1" || fail "xclip did not take the clipboard"
  xdotool key ctrl+v
}
clipboard_holds() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }

# Starts trayer as the notification area and waits until it is up.
start_tray_host() {
  start trayer --edge bottom --align right --widthtype pixel --width 64 --height 24 --transparent false
  wait_until 10 tray_host_ready || fail "trayer did not start"
}
tray_host_ready() { [[ $(xwininfo -root -tree) == *'("panel" "trayer")'* ]]; }

# The program's tray icon: a window of the program nested in the tray host's
# panel (the tree indents children deeper than their parent).
tray_icon() {
  xwininfo -root -tree | awk '
    { indent = match($0, /[^ ]/) }
    panel && indent <= panel { panel = 0 }
    /\("panel" "trayer"\)/ { panel = indent; next }
    panel && !found && /\("quellon-online" "quellon-online"\)/ { print $1; found = 1 }'
}
has_tray_icon() { [ -n "$(tray_icon)" ]; }
has_no_tray_icon() { [ -z "$(tray_icon)" ]; }

# Minimises the window into the tray and waits for the icon; sets icon.
minimise_to_tray() {
  xdotool windowminimize "$window"
  wait_until 10 is_not_managed "$window" || fail "the minimised window is still in the window list"
  wait_until 10 is_unmapped "$window" || fail "the minimised window is still mapped"
  wait_until 10 has_tray_icon || fail "no tray icon appeared"
  icon=$(tray_icon)
}

# Opens the tray icon's right-click menu and picks the entry at this place
# (1 = 显示窗口, 2 = 开机时启动, 3 = 退出) with the keyboard, as the menu grabs it.
choose_from_tray_menu() {
  local place=$1 before
  before=$(visible_window_count)
  xdotool mousemove --window "$icon" 8 8 click 3
  wait_until 10 more_visible_windows_than "$before" || fail "the tray icon's menu did not open"
  sleep 0.3  # let the menu take the keyboard
  local key
  for key in $(seq "$place"); do xdotool key Down; done
  xdotool key Return
}
visible_window_count() { xdotool search --onlyvisible --pid "$program" --name '' 2>/dev/null | wc -l; }
more_visible_windows_than() { [ "$(visible_window_count)" -gt "$1" ]; }
