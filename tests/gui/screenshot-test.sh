#!/usr/bin/env bash
# Starts the program, finds its window by the title and checks a screenshot
# of it: the window's fixed size and not blank.
set -euo pipefail
source "$(dirname "$0")/gui-lib.sh"
require_display_and_tools curl xdotool xwininfo import identify

start_demo_servers
start_program

size=$(window_size "$window")
[ "$size" = "297x347" ] || fail "client area is $size, not 297x347"
screenshot "$window" "$OUTPUT_DIR/frmhome.png"
echo "PASSED"
