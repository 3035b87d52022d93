#!/usr/bin/env bash
# Paints the display configurations of this folder, written before the keys added since, with
# the brevane-render given. The PNGs here were painted this way by the program as it was before
# those keys (their text edges painted again once texts were put together from glyph pictures,
# which moved antialiasing levels and nothing else); the legacy test paints them again and wants
# every pixel the same.
# Usage: render.sh BREVANE_RENDER FLAG_FOLDER OUT_FOLDER
set -euo pipefail
render=$1
flags=$2
out=$3
here=$(cd "$(dirname "$0")" && pwd)
export TZ=UTC
common=(--time 1797604215 --english --flags "$flags")
"$render" --out "$out/default-540p.png" --mon "$here/default.mon" --lines "$here/results.txt" \
  --size 960x540 "${common[@]}"
"$render" --out "$out/default-reduced.png" --mon "$here/default.mon" --lines "$here/results.txt" \
  --size 641x471 --handle 30 "${common[@]}"
"$render" --out "$out/flags.png" --mon "$here/flags.mon" --lines "$here/results.txt" --size 640x360 \
  "${common[@]}"
"$render" --out "$out/sponsor.png" --mon "$here/sponsor.mon" --sponsor "$here/sponsor.jpg" \
  --lines "$here/results.txt" --size 640x360 "${common[@]}"
"$render" --out "$out/podium.png" --mon "$here/default.mon" --lines "$here/podium.txt" --size 800x450 \
  "${common[@]}"
