#!/usr/bin/env bash
# Renders the pictures of the display under docs/manual/screens with brevane-render, from the
# inputs in docs/render, and those of the default layout under docs/layout. Run after a build:
# scripts/render-screens.sh [build folder].
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
render="$build/bin/brevane-render"
out=docs/manual/screens
inputs=docs/render
mkdir -p "$out"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program's own flags, drawn by the build.
flags="$build/bin/flags"

# A sponsor picture of our own for the band.
sponsor="$work/sponsor.jpg"
convert -size 720x120 xc:'#f4f4f4' -fill '#c8102e' -draw 'rectangle 0,0 720,18' -fill '#1a1a1a' \
  -font Liberation-Sans-Bold -pointsize 64 -gravity center -annotate +0+8 'YOUR SPONSOR' -quality 95 "$sponsor"

# Friday 18 December 2026, 14:30:15 UTC, so the pictures come out the same each time. Each
# picture once in each manual's language ("-en", "-fr"): the screens' own words follow it.
export TZ=UTC
for lang in en fr; do
  common=(--time 1797604215 --flags "$flags")
  [ "$lang" = en ] && common+=(--english)
  "$render" --out "$out/results-$lang.png" --lines "$inputs/results.txt" "${common[@]}"
  "$render" --out "$out/results-flags-$lang.png" --lines "$inputs/results.txt" --mon "$inputs/flags.mon" \
    "${common[@]}"
  "$render" --out "$out/date-$lang.png" --mode 2 "${common[@]}"
  "$render" --out "$out/all-races-$lang.png" --lines "$inputs/races.txt" --mode 4 --elapsed 75 "${common[@]}"
  "$render" --out "$out/race-$lang.png" --lines "$inputs/races.txt" --mode 102 --elapsed 75 "${common[@]}"
  "$render" --out "$out/podium-$lang.png" --lines "$inputs/podium.txt" "${common[@]}"
  "$render" --out "$out/podium-plus-$lang.png" --lines "$inputs/podium-plus.txt" "${common[@]}"
  "$render" --out "$out/results-sponsor-$lang.png" --lines "$inputs/results.txt" --mon "$inputs/sponsor.mon" \
    --sponsor "$sponsor" "${common[@]}"
  # The layouts of the program folder.
  for layout in res/layouts/*.mon; do
    "$render" --out "$out/layout-$(basename "$layout" .mon)-$lang.png" --lines "$inputs/results.txt" \
      --mon "$layout" "${common[@]}"
  done
done

common=(--time 1797604215 --english --flags "$flags")
# A new user's layout, its texts following the line height, with the sample results: at 1, 5, 10
# and 20 lines in the reduced window (its template's size at 96 dpi, below its drag strip), at
# 1080p and at 4K.
layouts=docs/layout
mkdir -p "$layouts"
for lines in 1 5 10 20; do
  "$render" --out "$layouts/reduced-$lines.png" --rows "$lines" --size 641x471 --handle 30 "${common[@]}"
  "$render" --out "$layouts/1080p-$lines.png" --rows "$lines" --size 1920x1080 "${common[@]}"
  "$render" --out "$layouts/4k-$lines.png" --rows "$lines" --size 3840x2160 "${common[@]}"
done
