#!/bin/sh
# Draws the installed application's icons in public/ from the till mark.
# Run by hand after changing assets/icono*.svg (needs rsvg-convert); the
# PNG files are committed so the build needs no image tools.
set -eu
cd "$(dirname "$0")/.."
cp assets/icono.svg public/icono.svg
for lado in 192 512; do
  rsvg-convert -w $lado -h $lado assets/icono.svg -o public/icono-$lado.png
  rsvg-convert -w $lado -h $lado assets/icono-adaptable.svg -o public/icono-adaptable-$lado.png
done
rsvg-convert -w 180 -h 180 assets/icono-adaptable.svg -o public/apple-touch-icon.png
