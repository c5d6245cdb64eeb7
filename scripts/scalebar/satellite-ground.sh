#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# satellite-ground.sh <picture> <width> <height> <seed>: draws a ground that looks like
# satellite imagery for the scale bar corpus: mottled greens and browns (a plasma fractal
# through a palette of fields and woods, fine grain over it), fields of other shades, dark
# tree clumps, roofs in greys and reds, and grey roads across it. The same seed gives
# the same picture.
set -euo pipefail
picture=$1 width=$2 height=$3 seed=$4
draw=$(awk -v w="$width" -v h="$height" -v seed="$seed" 'BEGIN {
    srand(seed)
    split("#66693f #7a7150 #55633a #857a5c #4a5a2f #6b5e44", fields, " ")
    for (i = 0; i < 40; i++) {
        x = int(rand() * w); y = int(rand() * h)
        printf "fill %s polygon %d,%d %d,%d %d,%d %d,%d ", fields[1 + int(rand() * 6)], x, y,
            x + 60 + rand() * 140, y + rand() * 30, x + 50 + rand() * 150, y + 50 + rand() * 120,
            x - rand() * 30, y + 40 + rand() * 110
    }
    for (i = 0; i < 50; i++) {
        cx = int(rand() * w); cy = int(rand() * h)
        for (j = 0; j < 16; j++) {
            x = cx + int(rand() * 70); y = cy + int(rand() * 50); r = 2 + int(rand() * 6)
            printf "fill #%02x%02x%02x circle %d,%d %d,%d ", 28 + rand() * 20, 40 + rand() * 25,
                22 + rand() * 14, x, y, x + r, y
        }
    }
    split("#9c9a96 #b5b1aa #8a5a4a #a86f5a #d2d0cc #6e6e70", roofs, " ")
    for (i = 0; i < 30; i++) {
        cx = int(rand() * w); cy = int(rand() * h)
        for (j = 0; j < 12; j++) {
            x = cx + int(rand() * 120); y = cy + int(rand() * 80)
            printf "fill %s rectangle %d,%d %d,%d ", roofs[1 + int(rand() * 6)], x, y,
                x + 6 + rand() * 14, y + 5 + rand() * 12
        }
    }
    for (i = 0; i < 6; i++) {
        # A road: a quadratic curve from one edge to the other, drawn as short lines.
        if (i < 3) { x0 = -20; y0 = rand() * h; x2 = w + 20; y2 = rand() * h }
        else { x0 = rand() * w; y0 = -20; x2 = rand() * w; y2 = h + 20 }
        x1 = rand() * w; y1 = rand() * h
        printf "stroke %s stroke-width %d ", i % 3 ? "#8d8b84" : "#a9a59c", i % 3 ? 3 : 5
        for (t = 0; t < 1; t += 0.05) {
            u = t + 0.05
            printf "line %d,%d %d,%d ", (1-t)^2*x0 + 2*(1-t)*t*x1 + t^2*x2,
                (1-t)^2*y0 + 2*(1-t)*t*y1 + t^2*y2, (1-u)^2*x0 + 2*(1-u)*u*x1 + u^2*x2,
                (1-u)^2*y0 + 2*(1-u)*u*y1 + u^2*y2
        }
    }
}')
convert -seed "$seed" -size "${width}x$height" plasma:fractal -colorspace gray -auto-level \
    \( -size 1x1 xc:'#2e3b22' xc:'#4b5a2e' xc:'#6b6a45' xc:'#7d6e52' xc:'#5d6b3c' \
    xc:'#8a8478' +append \) -clut -draw "$draw" -blur 0x0.6 \
    \( -size "${width}x$height" xc:gray50 -attenuate 0.7 +noise Gaussian -colorspace gray \) \
    -compose overlay -composite -strip "PNG24:$picture"
