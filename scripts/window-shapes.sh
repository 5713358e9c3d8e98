#!/usr/bin/env bash
# Remakes docs/window-shapes/<screen>_<W>x<H>.png: the title, a classic level in play and the
# level chooser (reached through the level's more menu) in windows of 450 x 800, 600 x 800,
# 720 x 1280, 1080 x 1920 and 1280 x 720, in English, under Xvfb, with a fixed seed and
# 1/60 s per frame. Each size starts from a fresh profile whose tutorial the QA autoplay has
# solved (play opens the mode choice, classic the second level); where to tap is read from
# scene dumps of headless runs in the same size. scripts/screenshots.sh runs it too.
#
#   scripts/window-shapes.sh          (LUMO_BUILD_DIR picks another build folder)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

lumo_build_targets lumo lumo_assets lumo_level_assets
LUMO="$BUILD/host/desktop/lumo"
OUT="$ROOT/docs/window-shapes"
SEED=1
SIZES=(450x800 600x800 720x1280 1080x1920 1280x720)
mkdir -p "$OUT"
WORK="$(mktemp -d /tmp/lumo-window-shapes-XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
source "$ROOT/scripts/screenshot-common.sh"

for size in "${SIZES[@]}"; do
  LUMO_ARGS=(--size "$size")
  data="$WORK/$size"
  "$LUMO" --headless --seed "$SEED" --writable "$data" --autoplay classic:1 > "$WORK/autoplay.log" 2>&1 ||
    { cat "$WORK/autoplay.log" >&2; exit 1; }
  steps=("wait 2")
  play="$(at en "$data" splash/play_nor "${steps[@]}")"
  steps+=("tap $play" "wait 1.5")
  classic="$(at en "$data" splash/text_basic "${steps[@]}")"
  steps+=("tap $classic" "wait 1.5")
  more="$(at en "$data" btn/menu_nor "${steps[@]}")"
  steps+=("tap $more" "wait 1")
  levels="$(at en "$data" btn/levels_nor "${steps[@]}")"

  cat > "$WORK/shots.txt" <<SCRIPT
wait 2
screenshot $OUT/title_$size.png
wait 0.2
tap $play
wait 1.5
tap $classic
wait 1.5
screenshot $OUT/play_$size.png
wait 0.2
tap $more
wait 1
tap $levels
wait 1.5
screenshot $OUT/levels_$size.png
wait 0.2
SCRIPT
  xvfb-run -a -s '-screen 0 1920x2048x24' "$LUMO" --fixed-dt --seed "$SEED" --size "$size" --writable "$data" \
    --script "$WORK/shots.txt" > "$WORK/shots.log" 2>&1 || { cat "$WORK/shots.log" >&2; exit 1; }
  for shot in title play levels; do
    [ -s "$OUT/${shot}_$size.png" ] || { cat "$WORK/shots.log" >&2; echo "window-shapes: ${shot}_$size.png missing" >&2; exit 1; }
  done
  echo "window-shapes: $size done (play $play, classic $classic, more $more, levels $levels)"
done
if command -v pngquant > /dev/null; then
  pngquant --force --ext .png --skip-if-larger --speed 1 --quality 70-95 --strip "$OUT"/*.png || true
else
  echo "window-shapes: pngquant is not installed; the pictures stay uncompressed" >&2
fi
ls -l "$OUT"
