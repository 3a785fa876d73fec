#!/usr/bin/env bash
# Draws the program's icon and the toolbar pictures (24 × 24 PNG) with ImageMagick's drawing
# primitives. Run it here after changing a picture; the PNG files are kept in the repository.
set -euo pipefail
cd "$(dirname "$0")"
font=DejaVu-Sans-Bold

# A sheet of paper with a folded corner, then extra drawing on it.
paper() { # name extra-draw...
    local name=$1; shift
    convert -size 24x24 xc:none -stroke '#50606a' -strokewidth 1 -fill white \
        -draw "polygon 5,2 15,2 20,7 20,22 5,22" -fill '#d8dee2' -draw "polygon 15,2 15,7 20,7" \
        -stroke '#8a98a2' -draw "line 8,11 17,11" -draw "line 8,14 17,14" -draw "line 8,17 14,17" \
        "$@" "$name.png"
}
# A coloured tile with a short symbol.
tile() { # name colour symbol size
    convert -size 24x24 xc:none -fill "$2" -stroke "$(printf '%s' "$2")" -draw "roundrectangle 1,1 22,22 4,4" \
        -fill white -stroke none -font "$font" -pointsize "${4:-12}" -gravity center -annotate +0+0 "$3" "$1.png"
}
arrow_out=(-stroke '#1565c0' -strokewidth 2 -fill none -draw "line 12,19 22,19" -fill '#1565c0' -stroke none
           -draw "polygon 23,19 19,15 19,23")
arrow_in=(-stroke '#2e7d32' -strokewidth 2 -fill none -draw "line 13,19 22,19" -fill '#2e7d32' -stroke none
          -draw "polygon 11,19 15,15 15,23")

# The program: a ledger book with a green band and the letter T.
convert -size 64x64 xc:none -fill '#1b5e20' -stroke '#0d3310' -strokewidth 2 -draw "roundrectangle 6,4 58,60 6,6" \
    -fill '#f5f1e6' -stroke none -draw "rectangle 14,10 52,54" -fill '#2e7d32' -draw "rectangle 14,10 52,22" \
    -stroke '#9aa5a0' -strokewidth 2 -draw "line 18,30 48,30" -draw "line 18,38 48,38" -draw "line 18,46 40,46" \
    -stroke none -fill white -font "$font" -pointsize 11 -gravity north -annotate +0+10 "T" tovrel.png

# Agendas.
convert -size 24x24 xc:none -fill '#fff8e1' -stroke '#6d5a2a' -draw "roundrectangle 2,4 21,21 2,2" \
    -fill '#8d6e63' -stroke none -draw "circle 8,10 8,7" -draw "ellipse 8,17 5,3 180,360" \
    -stroke '#6d5a2a' -draw "line 14,9 19,9" -draw "line 14,13 19,13" -draw "line 14,17 19,17" adresar.png
convert -size 24x24 xc:none -fill white -stroke '#37474f' -draw "rectangle 2,3 21,20" \
    -fill '#90a4ae' -stroke none -draw "rectangle 3,4 20,7" -stroke '#90a4ae' \
    -draw "line 8,4 8,20" -draw "line 3,11 20,11" -draw "line 3,15 20,15" rozvrh.png
paper pohledavky -stroke none -fill '#c62828' -font "$font" -pointsize 8 -draw "text 6,10 '+−'"
convert -size 24x24 xc:none -fill '#6d4c41' -stroke '#3e2723' -draw "roundrectangle 1,8 22,21 2,2" \
    -fill '#ffca28' -stroke '#b28704' -draw "circle 8,8 8,3" -draw "circle 15,6 15,2" \
    -fill white -stroke none -font "$font" -pointsize 8 -gravity south -annotate +0+3 "Kč" pokladna.png
convert -size 24x24 xc:none -fill '#eceff1' -stroke '#455a64' -draw "polygon 2,8 12,2 22,8" \
    -draw "rectangle 3,19 20,21" -fill '#455a64' -draw "rectangle 5,10 6,18" -draw "rectangle 10,10 11,18" \
    -draw "rectangle 15,10 16,18" banka.png
paper prikazy "${arrow_out[@]}"
convert -size 24x24 xc:none -fill '#1565c0' -stroke '#0d47a1' -draw "roundrectangle 3,2 20,22 2,2" \
    -fill white -stroke none -draw "rectangle 6,4 18,20" -stroke '#1565c0' \
    -draw "line 8,8 16,8" -draw "line 8,11 16,11" -draw "line 8,14 16,14" -draw "line 8,17 13,17" denik.png
convert -size 24x24 xc:none -fill '#fff59d' -stroke '#9e8c00' -draw "polygon 2,12 11,3 21,3 21,13 12,22" \
    -fill white -draw "circle 16,8 16,6" cenik.png
paper vydane-faktury "${arrow_out[@]}"
paper prijate-faktury "${arrow_in[@]}"
convert -size 24x24 xc:none -fill '#cfd8dc' -stroke '#455a64' -draw "roundrectangle 2,9 21,18 2,2" \
    -fill white -draw "rectangle 6,3 17,9" -draw "rectangle 6,15 17,22" -stroke '#90a4ae' \
    -draw "line 8,18 15,18" -draw "line 8,20 13,20" tiskopisy.png
paper interni-doklady -stroke none -fill '#6a1b9a' -font "$font" -pointsize 8 -draw "text 6,10 'ID'"
convert -size 24x24 xc:none -fill '#5d4037' -stroke none -draw "circle 12,8 12,3" \
    -fill '#1976d2' -draw "ellipse 12,22 8,8 180,360" personalistika.png
convert -size 24x24 xc:none -fill '#5d4037' -stroke none -draw "circle 9,8 9,4" \
    -fill '#1976d2' -draw "ellipse 9,21 6,7 180,360" -fill '#ffca28' -stroke '#b28704' -draw "circle 17,16 17,11" \
    -stroke none -fill '#8a6d00' -font "$font" -pointsize 7 -draw "text 14,19 'Kč'" mzdy.png

# Functions.
convert -size 24x24 xc:none -fill '#b0bec5' -stroke '#455a64' -draw "rectangle 3,6 14,21" \
    -fill '#455a64' -stroke none -draw "rectangle 5,8 7,10" -draw "rectangle 10,8 12,10" \
    -draw "rectangle 5,13 7,15" -draw "rectangle 10,13 12,15" \
    -fill '#607d8b' -stroke '#263238' -draw "circle 18,17 18,12" -fill white -draw "circle 18,17 18,15" \
    nastaveni-firmy.png
convert -size 24x24 xc:none -fill '#90a4ae' -stroke '#455a64' -draw "rectangle 2,8 10,21" \
    -fill '#b0bec5' -draw "rectangle 12,3 21,21" -fill '#455a64' -stroke none \
    -draw "rectangle 4,11 5,12" -draw "rectangle 7,11 8,12" -draw "rectangle 4,15 5,16" -draw "rectangle 7,15 8,16" \
    -draw "rectangle 14,6 15,7" -draw "rectangle 18,6 19,7" -draw "rectangle 14,10 15,11" -draw "rectangle 18,10 19,11" \
    -draw "rectangle 14,14 15,15" -draw "rectangle 18,14 19,15" firmy.png
convert -size 24x24 xc:none -fill white -stroke '#37474f' -draw "rectangle 2,3 21,20" \
    -fill '#90caf9' -draw "rectangle 2,3 21,10" -stroke '#90a4ae' -draw "line 4,13 19,13" -draw "line 4,16 19,16" \
    pohled-kombinovany.png
convert -size 24x24 xc:none -fill white -stroke '#37474f' -draw "rectangle 2,3 21,20" -stroke '#90a4ae' \
    -draw "line 4,7 19,7" -draw "line 4,10 19,10" -draw "line 4,13 19,13" -draw "line 4,16 19,16" \
    pohled-seznam.png
convert -size 24x24 xc:none -fill white -stroke '#37474f' -draw "rectangle 4,5 19,18" \
    -fill '#1565c0' -stroke none -draw "polygon 1,2 7,2 1,8" -draw "polygon 22,21 16,21 22,15" \
    zakladni-velikost.png
paper nahled -stroke '#37474f' -strokewidth 2 -fill '#e3f2fd' -draw "circle 14,15 14,10" \
    -draw "line 17,18 22,23"
convert -size 24x24 xc:none -fill '#78909c' -stroke '#37474f' -draw "circle 12,12 12,2" \
    -fill white -draw "circle 12,12 12,8" -stroke none -fill '#37474f' \
    -draw "rectangle 10,0 14,4" -draw "rectangle 10,20 14,24" -draw "rectangle 0,10 4,14" -draw "rectangle 20,10 24,14" \
    -fill white -stroke '#37474f' -draw "circle 12,12 12,8" nastaveni-programu.png
convert -size 24x24 xc:none -fill '#1565c0' -stroke '#0d47a1' -draw "roundrectangle 2,2 21,21 2,2" \
    -fill white -stroke none -draw "rectangle 6,3 17,9" -fill '#90a4ae' -draw "rectangle 5,13 18,21" \
    -fill '#1565c0' -draw "rectangle 13,4 15,8" zalohovani.png
paper vzory -fill '#ef6c00' -stroke '#a64b00' -draw "rectangle 10,15 20,18" -draw "rectangle 13,9 17,15"
echo done
