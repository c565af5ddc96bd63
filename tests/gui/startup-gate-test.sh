#!/usr/bin/env bash
# The start-up check against the maker's site, with the real program:
# - site down: "失败提示" appears, the main window never does, and after
#   Return the program ends with status 2;
# - site publishing another version: "升级提示", the maker's home page is
#   handed to the desktop's URL opener, and the program ends with status 3.
set -euo pipefail
source "$(dirname "$0")/gui-lib.sh"
require_display_and_tools xdotool xwininfo import identify curl

# A stand-in for the desktop's URL opener, first on PATH: records what it got.
fake_bin="$OUTPUT_DIR/fake-bin"
opened="$OUTPUT_DIR/opened-urls.txt"
mkdir -p "$fake_bin"
rm -f "$opened"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >> "%s"\n' "$opened" > "$fake_bin/xdg-open"
chmod +x "$fake_bin/xdg-open"
export PATH="$fake_bin:$PATH"

echo "maker site down"
start "$PROGRAM" "${SITE_OPTIONS[@]}"
program=$LAST_PID
answer_box "$program" '失败提示' Return
expect_exit_status "$program" 2
! has_window "$program" "$MAIN_TITLE" || fail "the main window was shown"

echo "maker site publishing version 1.1"
start_demo_servers --version 1.1
start "$PROGRAM" "${SITE_OPTIONS[@]}"
program=$LAST_PID
answer_box "$program" '升级提示' Return
expect_exit_status "$program" 3
wait_until 5 test -s "$opened" || fail "the maker's home page was not opened"
[ "$(cat "$opened")" = "$MAKER_HOME" ] || fail "opened $(cat "$opened") instead of the maker's home page"
echo "PASSED"
