#!/usr/bin/env bash
# Draws the application icon: a blue tile with a white clock face (time spent
# online) and a green dot (logged in). Writes the SVG and, from the same
# shapes, the PNGs at the sizes a desktop asks for (32 px is built into the
# program); run it again after changing them.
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

# The shapes are drawn on the 32-unit grid of the SVG, scaled to each size.
draw() {
  local size=$1 file=$2
  local scale
  scale=$(awk -v s="$size" 'BEGIN { print s / 32 }')
  convert -size "${size}x${size}" xc:none \
    -draw "scale $scale,$scale fill #1f5fa8 roundrectangle 1,1 30,30 6,6" \
    -draw "scale $scale,$scale fill #ffffff circle 15,15 15,5" \
    -draw "scale $scale,$scale stroke #1f5fa8 stroke-width 2.5 stroke-linecap round line 15,15 15,8 line 15,15 20,18" \
    -draw "scale $scale,$scale stroke #ffffff stroke-width 1.5 fill #2fb344 circle 24,24 24,19" \
    -colors 256 "PNG32:$file"
}

draw 32 quellon-online.png
for size in 48 64 128 256; do
  mkdir -p "icons/${size}x${size}"
  draw "$size" "icons/${size}x${size}/quellon-online.png"
done
