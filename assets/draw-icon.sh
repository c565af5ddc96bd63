#!/usr/bin/env bash
# Draws the application icon: a blue tile with a white clock face (time spent
# online) and a green dot (logged in). Writes the SVG and the 32x32 PNG from
# the same shapes; run it again after changing them.
set -euo pipefail
cd "$(dirname "$0")"

cat > quellon-online.svg <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
  <rect x="1" y="1" width="30" height="30" rx="6" ry="6" fill="#1f5fa8"/>
  <circle cx="15" cy="15" r="10" fill="#ffffff"/>
  <line x1="15" y1="15" x2="15" y2="8" stroke="#1f5fa8" stroke-width="2.5" stroke-linecap="round"/>
  <line x1="15" y1="15" x2="20" y2="18" stroke="#1f5fa8" stroke-width="2.5" stroke-linecap="round"/>
  <circle cx="24" cy="24" r="5" fill="#2fb344" stroke="#ffffff" stroke-width="1.5"/>
</svg>
SVG

convert -size 32x32 xc:none \
  -fill '#1f5fa8' -draw 'roundrectangle 1,1 30,30 6,6' \
  -fill '#ffffff' -draw 'circle 15,15 15,5' \
  -stroke '#1f5fa8' -strokewidth 2.5 -draw 'line 15,15 15,8' -draw 'line 15,15 20,18' \
  -stroke '#ffffff' -strokewidth 1.5 -fill '#2fb344' -draw 'circle 24,24 24,19' \
  -colors 256 PNG32:quellon-online.png
