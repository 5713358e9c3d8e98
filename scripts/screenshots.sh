#!/usr/bin/env bash
# Remakes the README's pictures, docs/screenshots/<screen>_<lang>.png, for English, Simplified
# and Traditional Chinese (docs/screens.md shows all three): the title screen, the shop's skin
# and fish tabs (through the title's skin button, and back), the mode choice, a classic level in
# play, the same level played by keys (a block selected, the key legend), its level-complete
# screen, the hint panel, the level chooser, a senior level out of moves, the reward box drifting
# on the water, the coin animation of a reward video and the launch offer of a skin trial, in the
# default 450 x 800 window under Xvfb.
#
# Each language starts on a fresh profile whose tutorial the QA autoplay has solved (so play
# opens the mode choice, and classic the second level). The script command solve plays the
# level; the hint panel opens over the next level, and the chooser is reached through its
# more menu. The senior level starts from a copy of the fresh profile: after its introduction
# one block is dragged into a free cell and back until the moves reach the limit. Where to tap
# and drag is read from scene dumps of headless runs of the same steps (buttons sit
# differently per language); then windowed runs take the pictures.
# The reward box is pictured on a classic level from another copy of the fresh profile, 12 s
# after classic is tapped (the box shows up 2 s into the level and crosses the screen in
# 30 s: by then it floats between the more button and the hint button); then the hint panel's
# video button plays the desktop host's reward video (5 s), a tap closes it once watched to the
# end, and the coin animation of its 8 coins is pictured while it lasts. The skin trial is
# offered at launch once 10 levels are finished: a profile whose first 10 classic levels the
# QA autoplay has solved is started and pictured.
# The account pictures (account_title, account_login, account_logout) run against a
# lumo-server of their own on a free port: the login dialog from the title's badge, the title
# after the QQ button signed in (--qq-user; the server's default avatar in the badge), and
# the logout dialog from the badge. The house ad (kovad) is pictured against the same server:
# a first headless start registers the device, the next start's title shows the ad.
#
# The share pictures (share_<lang>.png, share_picture_<lang>.jpg): a level-complete screen's
# share row is tapped (WeChat), and the window is pictured with the toast saying where the
# desktop host saved the picture (--pictures, a folder of the scratch folder); the saved JPEG
# itself is kept beside it.
#
# The title's other screens: the settings panel from its gear and the About page from the
# panel (settings, about), and the quit dialog of its back key (quit). The rating dialog (rate)
# opens once 5 levels are finished for the first time: a profile whose first 4 classic levels
# the QA autoplay has solved plays one more.
#
# LUMO_SHOTS picks groups, separated by commas: accounts (with the house ad), title (settings,
# About, quit), rate, share, screens (every other picture of the three languages); all (the
# default) makes every group and the window shapes.
#
# Fixed seed; every other wait is long enough for the screen's animations to end (the window
# runs on measured frame times, so the swimming fish and ripples may sit a little differently).
#
# A senior level solved by its stored solution gives the level-complete screen with the
# perfect stamp (senior_complete_<lang>.png).
#
# --all-skins adds the skin gallery, docs/skins/<skin>_<screen>.png (shown by
# docs/skins/README.md): each of the ten skins' play, level-complete and level chooser
# screens in English. A skin other than the first is put on through the shop's free trial
# (try, confirm), on a copy of the fresh profile, then the title screen's play leads on.
# --skins-only makes the gallery alone.
#
#   scripts/screenshots.sh [--all-skins | --skins-only]   (LUMO_BUILD_DIR picks another build folder)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

GALLERY=0
SCREENS=1
case "${1:-}" in
  --all-skins) GALLERY=1 ;;
  --skins-only) GALLERY=1; SCREENS=0 ;;
  "") ;;
  *) echo "usage: scripts/screenshots.sh [--all-skins | --skins-only]" >&2; exit 2 ;;
esac

lumo_build_targets lumo lumo_assets lumo_level_assets lumo-server
LUMO="$BUILD/host/desktop/lumo"
OUT="$ROOT/docs/screenshots"
SEED=1
mkdir -p "$OUT"
WORK="$(mktemp -d /tmp/lumo-screenshots-XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
source "$ROOT/scripts/screenshot-common.sh"

# blocks DUMP: "kind picture x y w h" of every shown node with a bounding box, and
# "Steps M/L" for the senior move counter.
blocks() {
  awk '
    /^[ \t]*\{/ { d++; bn[d] = 0; pic[d] = "-"; kind[d] = "-"; shown[d] = 1; cm[d] = ""; txt[d] = "" }
    /"bbox" :/ { inbox = 1; next }
    inbox && /\]/ { inbox = 0 }
    inbox && /[0-9]/ { v = $0; gsub(/[ ,\t]/, "", v); b[d, bn[d]++] = v + 0 }
    /"(frame|file|charMap|text|kind)" :/ {
      v = $0; sub(/^[^:]*: *"/, "", v); sub(/",?[ \t]*$/, "", v); k = $1; gsub(/[": \t]/, "", k)
      if (k == "frame" || k == "file") pic[d] = v; else if (k == "charMap") cm[d] = v
      else if (k == "text") txt[d] = v; else kind[d] = v
    }
    /"visible" : false/ { shown[d] = 0 }
    /^[ \t]*\}/ {
      if (cm[d] == "res/numbers_step.png") print "Steps " txt[d]
      else if (shown[d] && bn[d] == 4) printf "%s %s %.1f %.1f %.1f %.1f\n", kind[d], pic[d], b[d, 0], b[d, 1], b[d, 2], b[d, 3]
      d--
    }' "$1"
}

# one_move DUMP: "X1 Y1 X2 Y2 LIMIT", a drag of a wooden block of the play scene by one cell
# along its axis into a free cell of the board (so it can be dragged back, and nothing lets it
# glide further than the cell it left), and the senior move limit.
one_move() {
  blocks "$1" | awk '
    $1 == "BlockSprite" { n++; bx[n] = $3; by[n] = $4; bw[n] = $5; bh[n] = $6; wood[n] = ($2 ~ /^[0-9]x[0-9]_nor/); if ($2 ~ /^res\/T/) fishY = $4 }
    $1 == "Game" { W = $5 }
    $1 == "Steps" { split($2, p, "/"); limit = p[2] }
    function free(x, y, w, h,   i) {
      if (x < ox - 1 || y < oy - 1 || x + w > ox + 673 || y + h > oy + 673) return 0
      for (i = 1; i <= n; i++)
        if (x < bx[i] + bw[i] - 1 && bx[i] < x + w - 1 && y < by[i] + bh[i] - 1 && by[i] < y + h - 1) return 0
      return 1
    }
    function out(dx, dy) { printf "%.0f %.0f %.0f %.0f %d\n", cx, cy, cx + dx, cy + dy, limit; found = 1 }
    END {
      # The board is 672 wide, centred; the fish lies in row 3 (336 above the board bottom).
      ox = (W - 672) / 2; oy = fishY - 336
      for (i = 1; i <= n && !found; i++) {
        if (!wood[i]) continue
        cx = bx[i] + bw[i] / 2; cy = by[i] + bh[i] / 2
        if (bh[i] > bw[i]) {
          if (free(bx[i], by[i] + bh[i], bw[i], 112)) out(0, 112)
          else if (free(bx[i], by[i] - 112, bw[i], 112)) out(0, -112)
        } else {
          if (free(bx[i] + bw[i], by[i], 112, bh[i])) out(112, 0)
          else if (free(bx[i] - 112, by[i], 112, bh[i])) out(-112, 0)
        }
      }
    }'
}

# centre_of_kind DUMP KIND N: "X Y", the centre of the N-th shown node (from 1, in dump order)
# of that kind, e.g. the shop's tab buttons (MenuItemColor), which have no picture.
centre_of_kind() {
  awk -v want="$2" -v nth="$3" '
    /^[ \t]*\{/ { d++; bn[d] = 0; kind[d] = ""; shown[d] = 1 }
    /"bbox" :/ { inbox = 1; next }
    inbox && /\]/ { inbox = 0 }
    inbox && /[0-9]/ { v = $0; gsub(/[ ,\t]/, "", v); b[d, bn[d]++] = v + 0 }
    /"kind" :/ { v = $0; sub(/^[^:]*: *"/, "", v); sub(/",?[ \t]*$/, "", v); kind[d] = v }
    /"visible" : false/ { shown[d] = 0 }
    /^[ \t]*\}/ {
      if (shown[d] && kind[d] == want && bn[d] == 4 && ++seen == nth) {
        printf "%.0f %.0f\n", b[d, 0] + b[d, 2] / 2, b[d, 1] + b[d, 3] / 2
      }
      d--
    }' "$1"
}

# share_shots LANG: the share row tapped on a level-complete screen, and the picture it saved.
share_shots() {
  local lang="$1" data="$WORK/$1-share" pictures="$WORK/Pictures" play classic wechat saved
  rm -rf "$data" "$pictures"
  "$LUMO" --headless --seed "$SEED" --lang "$lang" --writable "$data" --autoplay classic:1 > "$WORK/autoplay.log" 2>&1 ||
    { cat "$WORK/autoplay.log" >&2; exit 1; }
  local steps=("wait 2")
  play="$(at "$lang" "$data" splash/play_nor "${steps[@]}")"
  steps+=("tap $play" "wait 1.5")
  classic="$(at "$lang" "$data" splash/text_basic "${steps[@]}")"
  steps+=("tap $classic" "wait 1.5" "solve" "wait 2.5")
  wechat="$(at "$lang" "$data" gv/btn_wechat "${steps[@]}")"
  printf '%s\n' "${steps[@]}" "tap $wechat" "wait 1" "screenshot $OUT/share_$lang.png" "wait 0.2" > "$WORK/share.txt"
  xvfb-run -a -s '-screen 0 1280x1024x24' "$LUMO" --fixed-dt --seed "$SEED" --lang "$lang" --writable "$data" \
    --pictures="$pictures" --script "$WORK/share.txt" > "$WORK/share.log" 2>&1 || { cat "$WORK/share.log" >&2; exit 1; }
  saved="$(find "$pictures" -name 'lumo-*.jpg' 2> /dev/null | head -n 1)"
  [ -n "$saved" ] && [ -s "$OUT/share_$lang.png" ] ||
    { cat "$WORK/share.log" >&2; echo "screenshots: the share row saved no picture ($lang)" >&2; exit 1; }
  cp "$saved" "$OUT/share_picture_$lang.jpg"
  echo "screenshots: $lang share done (play $play, classic $classic, wechat $wechat)"
}

# wanted GROUP: whether LUMO_SHOTS asks for the group.
wanted() {
  local shots=",${LUMO_SHOTS:-all},"
  [[ "$shots" == *",all,"* || "$shots" == *",$1,"* ]]
}

if wanted share; then for lang in en zh-Hans; do share_shots "$lang"; done; fi

# The account pictures, against a lumo-server of their own.
SERVER="$BUILD/server/lumo-server"
[ -x "$SERVER" ] || cmake --build "$BUILD" --target lumo-server -j "$JOBS"
mkfifo "$WORK/server.out"
"$SERVER" --port 0 --db "$WORK/server.db" --quiet > "$WORK/server.out" 2> "$WORK/server.log" &
SERVER_PID=$!
trap 'kill "$SERVER_PID" 2> /dev/null || true; wait "$SERVER_PID" 2> /dev/null || true; rm -rf "$WORK"' EXIT
exec 3< "$WORK/server.out"
read -r -t 10 listening <&3 || { cat "$WORK/server.log" >&2; exit 1; }
API="http://${listening#listening on }/"
for lang in en zh-Hans zh-Hant; do
  wanted accounts || break
  user="Lumo Player"
  [ "$lang" = zh-Hans ] && user="鲁莫玩家"
  [ "$lang" = zh-Hant ] && user="魯莫玩家"
  acct=(--api-url "$API" --qq-user "$user" --ad-overlays=off)
  accountData="$WORK/$lang-account"
  aprobe() {
    rm -rf "$WORK/probe-data" && mkdir -p "$WORK/probe-data"
    printf '%s\n' "$@" "dump $WORK/probe.json" > "$WORK/probe.txt"
    "$LUMO" --headless --seed "$SEED" --lang "$lang" --writable "$WORK/probe-data" "${acct[@]}" \
      --script "$WORK/probe.txt" > "$WORK/probe.log" 2>&1 || { cat "$WORK/probe.log" >&2; return 1; }
  }
  aprobe "wait 2"
  badge="$(centre "$WORK/probe.json" splash/account_bg_nor)"
  aprobe "wait 2" "tap $badge" "wait 1"
  qq="$(centre "$WORK/probe.json" account/btn_qq_nor)"
  # The signed-in badge is wider but keeps its right edge: the same point taps it.
  signedIn="$badge"
  rm -rf "$accountData" && mkdir -p "$accountData"
  printf '%s\n' "wait 2" "tap $badge" "wait 1" "screenshot $OUT/account_login_$lang.png" "wait 0.2" \
    "tap $qq" "wait 3" "screenshot $OUT/account_title_$lang.png" "wait 0.2" \
    "tap $signedIn" "wait 1" "screenshot $OUT/account_logout_$lang.png" "wait 0.2" > "$WORK/account.txt"
  xvfb-run -a -s '-screen 0 1280x1024x24' "$LUMO" --fixed-dt --seed "$SEED" --lang "$lang" --writable "$accountData" \
    "${acct[@]}" --script "$WORK/account.txt" > "$WORK/account.log" 2>&1 || { cat "$WORK/account.log" >&2; exit 1; }
  grep -q "login: signed in as" "$WORK/account.log" ||
    { cat "$WORK/account.log" >&2; echo "screenshots: the QQ button did not sign in ($lang)" >&2; exit 1; }
  for shot in account_login account_title account_logout; do
    [ -s "$OUT/${shot}_$lang.png" ] || { cat "$WORK/account.log" >&2; echo "screenshots: ${shot}_$lang.png missing" >&2; exit 1; }
  done
  echo "screenshots: $lang accounts done (badge $badge, qq $qq)"
done

# kovad_shot LANG: the house ad over the title of a device that registered on its first start.
# Headless frames run far faster than the clock, so the registering start waits a minute of
# game time for the server's answer; the windowed start dumps its scene with the picture.
kovad_shot() {
  local lang="$1" data="$WORK/$1-kovad"
  rm -rf "$data" && mkdir -p "$data"
  printf '%s\n' "wait 60" > "$WORK/kovad-register.txt"
  "$LUMO" --headless --seed "$SEED" --lang "$lang" --writable "$data" --api-url "$API" \
    --script "$WORK/kovad-register.txt" > "$WORK/kovad.log" 2>&1 || { cat "$WORK/kovad.log" >&2; exit 1; }
  [ -s "$data/token" ] || { cat "$WORK/kovad.log" >&2; echo "screenshots: the device did not register ($lang)" >&2; exit 1; }
  printf '%s\n' "wait 4" "screenshot $OUT/kovad_$lang.png" "dump $WORK/kovad.json" > "$WORK/kovad.txt"
  xvfb-run -a -s '-screen 0 1280x1024x24' "$LUMO" --fixed-dt --seed "$SEED" --lang "$lang" --writable "$data" \
    --api-url "$API" --script "$WORK/kovad.txt" > "$WORK/kovad.log" 2>&1 || { cat "$WORK/kovad.log" >&2; exit 1; }
  grep -q '"kind" : "KovAdDialog"' "$WORK/kovad.json" ||
    { cat "$WORK/kovad.log" >&2; echo "screenshots: no house ad on the second start ($lang)" >&2; exit 1; }
  [ -s "$OUT/kovad_$lang.png" ] || { cat "$WORK/kovad.log" >&2; echo "screenshots: kovad_$lang.png missing" >&2; exit 1; }
  echo "screenshots: $lang house ad done"
}
if wanted accounts; then
  for lang in en zh-Hans zh-Hant; do kovad_shot "$lang"; done
fi
kill "$SERVER_PID" 2> /dev/null
wait "$SERVER_PID" 2> /dev/null
exec 3<&-

# centre_of_text DUMP TEXT: "X Y", the centre of the first shown label showing exactly TEXT.
centre_of_text() {
  awk -v want="$2" '
    /^[ \t]*\{/ { d++; bn[d] = 0; txt[d] = ""; shown[d] = 1 }
    /"bbox" :/ { inbox = 1; next }
    inbox && /\]/ { inbox = 0 }
    inbox && /[0-9]/ { v = $0; gsub(/[ ,\t]/, "", v); b[d, bn[d]++] = v + 0 }
    /"text" :/ { v = $0; sub(/^[^:]*: *"/, "", v); sub(/",?[ \t]*$/, "", v); txt[d] = v }
    /"visible" : false/ { shown[d] = 0 }
    /^[ \t]*\}/ {
      if (!done && shown[d] && txt[d] == want && bn[d] == 4) {
        printf "%.0f %.0f\n", b[d, 0] + b[d, 2] / 2, b[d, 1] + b[d, 3] / 2; done = 1
      }
      d--
    }' "$1"
}

# fresh_profile LANG DATA: a profile whose tutorial the QA autoplay has solved.
fresh_profile() {
  "$LUMO" --headless --seed "$SEED" --lang "$1" --writable "$2" --autoplay classic:1 > "$WORK/autoplay.log" 2>&1 ||
    { cat "$WORK/autoplay.log" >&2; exit 1; }
}

# window_run LANG DATA SCRIPT LOG: the scripted run in a window under Xvfb.
window_run() {
  xvfb-run -a -s '-screen 0 1280x1024x24' "$LUMO" --fixed-dt --seed "$SEED" --lang "$1" --writable "$2" \
    --script "$3" > "$4" 2>&1 || { cat "$4" >&2; exit 1; }
}

# senior_perfect LANG DATA: a senior level solved by its stored solution, pictured on its
# level-complete screen once the perfect stamp has landed.
senior_perfect() {
  local lang="$1" data="$2" play button steps
  play="$(at "$lang" "$data" splash/play_nor "wait 2")"
  steps=("wait 2" "tap $play" "wait 1.5")
  button="$(at "$lang" "$data" splash/text_senior "${steps[@]}")"
  steps+=("tap $button" "wait 2.5" "tap 40 40" "wait 1" "solve" "wait 3.5")
  probe "$lang" "$data" "${steps[@]}"
  grep -q '"file" : "gv/perfect_\|"frame" : "gv/perfect_' "$WORK/probe.json" ||
    { echo "screenshots: no perfect stamp after the senior solve ($lang)" >&2; exit 1; }
  printf '%s\n' "${steps[@]}" "screenshot $OUT/senior_complete_$lang.png" "wait 0.2" > "$WORK/perfect.txt"
  window_run "$lang" "$data" "$WORK/perfect.txt" "$WORK/perfect.log"
  [ -s "$OUT/senior_complete_$lang.png" ] || { echo "screenshots: senior_complete_$lang.png missing" >&2; exit 1; }
}

# skin_trial_steps LANG DATA SKIN: prints the script lines (one a line) that take the fresh
# title screen into the shop, scroll the skin list to the card of SKIN, try it, confirm, and
# come back to the title screen, now dressed in that skin.
skin_trial_steps() {
  local lang="$1" data="$2" skin="$3" steps shopButton card cx cy back confirm i
  shopButton="$(at "$lang" "$data" btn/skin_nor "wait 2")"
  steps=("wait 2" "tap $shopButton" "wait 1.5")
  # The list shows about two and a half rows; drag it up until the card's trial button
  # stands in the middle third of the screen.
  for ((i = 0; i < 6; i++)); do
    probe "$lang" "$data" "${steps[@]}"
    card="$(centre_of_kind "$WORK/probe.json" ThemeWidget $((skin + 1)))"
    [ -n "$card" ] || { echo "screenshots: no card of skin $skin in the shop" >&2; return 1; }
    read -r cx cy <<< "$card"
    ((cy - 116 >= 400)) && break
    local dy=$((600 - (cy - 116)))
    ((dy > 700)) && dy=700
    steps+=("drag 375 300 375 $((300 + dy)) 1.5" "wait 1.5")
  done
  steps+=("tap $((cx - 76)) $((cy - 116))" "wait 0.8")
  probe "$lang" "$data" "${steps[@]}"
  confirm="$(centre_of_text "$WORK/probe.json" 确定)"
  [ -n "$confirm" ] || { echo "screenshots: no trial confirmation for skin $skin" >&2; return 1; }
  steps+=("tap $confirm" "wait 1.5")
  probe "$lang" "$data" "${steps[@]}"
  back="$(centre "$WORK/probe.json" btn/back_nor)"
  [ -n "$back" ] || { echo "screenshots: no shop after the trial of skin $skin" >&2; return 1; }
  steps+=("tap $back" "wait 1.5")
  printf '%s\n' "${steps[@]}"
}

# skin_gallery: docs/skins/<skin>_{play,complete,levels}.png for the ten skins, in English.
skin_gallery() {
  local lang=en dir="$ROOT/docs/skins" skin data steps play classic lvs
  mkdir -p "$dir"
  for ((skin = 0; skin < 10; skin++)); do
    data="$WORK/skin-$skin"
    rm -rf "$data"
    fresh_profile "$lang" "$data"
    steps=()
    if ((skin > 0)); then mapfile -t steps < <(skin_trial_steps "$lang" "$data" "$skin") || exit 1; fi
    [ ${#steps[@]} -gt 0 ] || steps=("wait 2")
    play="$(at "$lang" "$data" splash/play_nor "${steps[@]}")"
    steps+=("tap $play" "wait 1.5")
    classic="$(at "$lang" "$data" splash/text_basic "${steps[@]}")"
    steps+=("tap $classic" "wait 1.5")
    local shots=("${steps[@]}" "screenshot $dir/${skin}_play.png" "wait 0.2" "solve" "wait 2.5")
    lvs="$(at "$lang" "$data" gv/btn_lvs_nor "${steps[@]}" "solve" "wait 2.5")"
    shots+=("screenshot $dir/${skin}_complete.png" "wait 0.2" "tap $lvs" "wait 1.5"
      "screenshot $dir/${skin}_levels.png" "wait 0.2")
    printf '%s\n' "${shots[@]}" > "$WORK/skin.txt"
    window_run "$lang" "$data" "$WORK/skin.txt" "$WORK/skin.log"
    for shot in play complete levels; do
      [ -s "$dir/${skin}_$shot.png" ] || { echo "screenshots: skins/${skin}_$shot.png missing" >&2; exit 1; }
    done
    echo "screenshots: skin $skin done"
  done
  if command -v pngquant > /dev/null; then
    pngquant --force --ext .png --skip-if-larger --speed 1 --quality 70-95 --strip "$dir"/*.png || true
  fi
}

if ((GALLERY)); then skin_gallery; fi
((SCREENS)) || exit 0

# title_shots LANG: the settings panel from the title's gear, the About page from its About
# item (pushed over the title, the panel stays underneath), and the quit dialog of the title's
# back key, each on a fresh profile.
title_shots() {
  local lang="$1" data="$WORK/$1-title" setting about
  rm -rf "$data"
  fresh_profile "$lang" "$data"
  setting="$(at "$lang" "$data" btn/setting_nor "wait 2")"
  about="$(at "$lang" "$data" setting_about_nor "wait 2" "tap $setting" "wait 1")"
  probe "$lang" "$data" "wait 2" "tap $setting" "wait 1" "tap $about" "wait 2"
  grep -q '"kind" : "AboutLayer"' "$WORK/probe.json" ||
    { echo "screenshots: the About item did not open the About page ($lang)" >&2; exit 1; }
  probe "$lang" "$data" "wait 2" "key back" "wait 1"
  grep -q '"kind" : "QuitDialog"' "$WORK/probe.json" ||
    { echo "screenshots: the back key opened no quit dialog ($lang)" >&2; exit 1; }
  printf '%s\n' "wait 2" "tap $setting" "wait 1" "screenshot $OUT/settings_$lang.png" "wait 0.2" \
    "tap $about" "wait 2" "screenshot $OUT/about_$lang.png" "wait 0.2" > "$WORK/title.txt"
  window_run "$lang" "$data" "$WORK/title.txt" "$WORK/title.log"
  printf '%s\n' "wait 2" "key back" "wait 1" "screenshot $OUT/quit_$lang.png" "wait 0.2" > "$WORK/quit.txt"
  window_run "$lang" "$data" "$WORK/quit.txt" "$WORK/quit.log"
  for shot in settings about quit; do
    [ -s "$OUT/${shot}_$lang.png" ] || { echo "screenshots: ${shot}_$lang.png missing" >&2; exit 1; }
  done
  echo "screenshots: $lang title screens done (setting $setting, about $about)"
}

# rate_shot LANG: the rating dialog over the level-complete screen of the fifth level finished.
rate_shot() {
  local lang="$1" data="$WORK/$1-rate" play classic steps
  rm -rf "$data"
  "$LUMO" --headless --seed "$SEED" --lang "$lang" --writable "$data" --autoplay classic:1-4 > "$WORK/autoplay.log" 2>&1 ||
    { cat "$WORK/autoplay.log" >&2; exit 1; }
  play="$(at "$lang" "$data" splash/play_nor "wait 2")"
  steps=("wait 2" "tap $play" "wait 1.5")
  classic="$(at "$lang" "$data" splash/text_basic "${steps[@]}")"
  steps+=("tap $classic" "wait 1.5" "solve" "wait 3")
  probe "$lang" "$data" "${steps[@]}"
  grep -q '"kind" : "RateDialog"' "$WORK/probe.json" ||
    { echo "screenshots: no rating dialog after the fifth level ($lang)" >&2; exit 1; }
  printf '%s\n' "${steps[@]}" "screenshot $OUT/rate_$lang.png" "wait 0.2" > "$WORK/rate.txt"
  window_run "$lang" "$data" "$WORK/rate.txt" "$WORK/rate.log"
  [ -s "$OUT/rate_$lang.png" ] || { echo "screenshots: rate_$lang.png missing" >&2; exit 1; }
  echo "screenshots: $lang rating dialog done"
}

for lang in en zh-Hans zh-Hant; do
  if wanted title; then title_shots "$lang"; fi
  if wanted rate; then rate_shot "$lang"; fi
done

for lang in en zh-Hans zh-Hant; do
  wanted screens || break
  data="$WORK/$lang"
  "$LUMO" --headless --seed "$SEED" --lang "$lang" --writable "$data" --autoplay classic:1 > "$WORK/autoplay.log" 2>&1 ||
    { cat "$WORK/autoplay.log" >&2; exit 1; }

  seniorData="$WORK/$lang-senior"
  rm -rf "$seniorData" && cp -r "$data" "$seniorData"
  coinsData="$WORK/$lang-coins"
  rm -rf "$coinsData" && cp -r "$data" "$coinsData"
  perfectData="$WORK/$lang-perfect"
  rm -rf "$perfectData" && cp -r "$data" "$perfectData"

  steps=("wait 2")
  skin="$(at "$lang" "$data" btn/skin_nor "${steps[@]}")"
  probe "$lang" "$data" "${steps[@]}" "tap $skin" "wait 1.5"
  fish="$(centre_of_kind "$WORK/probe.json" MenuItemColor 3)"
  back="$(centre "$WORK/probe.json" btn/back_nor)"
  if [ -z "$fish" ] || [ -z "$back" ]; then
    echo "screenshots: no shop tabs or back button on the screen ($lang)" >&2
    exit 1
  fi
  steps+=("tap $skin" "wait 1.5" "tap $fish" "wait 0.5" "tap $back" "wait 1.5")
  play="$(at "$lang" "$data" splash/play_nor "${steps[@]}")"
  steps+=("tap $play" "wait 1.5")
  classic="$(at "$lang" "$data" splash/text_basic "${steps[@]}")"
  steps+=("tap $classic" "wait 1.5" "solve" "wait 1.5")
  next="$(at "$lang" "$data" gv/btn_big_bg_nor "${steps[@]}")"
  steps+=("tap $next" "wait 1.5")
  hint="$(at "$lang" "$data" btn/hint_nor "${steps[@]}")"
  steps+=("tap $hint" "wait 1" "key back" "wait 0.5")
  more="$(at "$lang" "$data" btn/menu_nor "${steps[@]}")"
  steps+=("tap $more" "wait 1")
  levels="$(at "$lang" "$data" btn/levels_nor "${steps[@]}")"

  cat > "$WORK/shots.txt" <<EOF
wait 2
screenshot $OUT/title_$lang.png
wait 0.2
tap $skin
wait 1.5
screenshot $OUT/shop_skins_$lang.png
wait 0.2
tap $fish
wait 0.5
screenshot $OUT/shop_fish_$lang.png
wait 0.2
tap $back
wait 1.5
tap $play
wait 1.5
screenshot $OUT/modes_$lang.png
wait 0.2
tap $classic
wait 1.5
screenshot $OUT/play_$lang.png
wait 0.2
key tab
key tab
key down
wait 0.8
screenshot $OUT/keys_$lang.png
wait 0.2
solve
wait 1.5
screenshot $OUT/complete_$lang.png
wait 0.2
tap $next
wait 1.5
tap $hint
wait 1
screenshot $OUT/hint_$lang.png
wait 0.2
key back
wait 0.5
tap $more
wait 1
tap $levels
wait 1.5
screenshot $OUT/levels_$lang.png
wait 0.2
EOF
  xvfb-run -a -s '-screen 0 1280x1024x24' "$LUMO" --fixed-dt --seed "$SEED" --lang "$lang" --writable "$data" \
    --script "$WORK/shots.txt" > "$WORK/shots.log" 2>&1 || { cat "$WORK/shots.log" >&2; exit 1; }

  # A senior level run out of moves.
  senior=("wait 2" "tap $play" "wait 1.5")
  seniorButton="$(at "$lang" "$seniorData" splash/text_senior "${senior[@]}")"
  senior+=("tap $seniorButton" "wait 2.5" "tap 40 40" "wait 1")  # the introduction goes
  probe "$lang" "$seniorData" "${senior[@]}"
  read -r x1 y1 x2 y2 limit <<< "$(one_move "$WORK/probe.json")"
  if [ -z "${limit:-}" ] || [ "$limit" -lt 1 ]; then
    echo "screenshots: no free cell for a block, or no move limit ($lang)" >&2
    exit 1
  fi
  for ((i = 0; i < limit; i++)); do
    if ((i % 2 == 0)); then senior+=("drag $x1 $y1 $x2 $y2 0.8"); else senior+=("drag $x2 $y2 $x1 $y1 0.8"); fi
    senior+=("wait 0.3")
  done
  senior+=("wait 1")
  probe "$lang" "$seniorData" "${senior[@]}"
  grep -q '"kind" : "OutOfMoveDialog"' "$WORK/probe.json" ||
    { echo "screenshots: $limit moves did not open the out-of-moves dialog ($lang)" >&2; exit 1; }
  printf '%s\n' "${senior[@]}" "screenshot $OUT/outofmoves_$lang.png" "wait 0.2" > "$WORK/senior.txt"
  xvfb-run -a -s '-screen 0 1280x1024x24' "$LUMO" --fixed-dt --seed "$SEED" --lang "$lang" --writable "$seniorData" \
    --script "$WORK/senior.txt" > "$WORK/senior.log" 2>&1 || { cat "$WORK/senior.log" >&2; exit 1; }

  # The reward box on the water, then a reward video from the hint panel and its coins.
  reward=("wait 2" "tap $play" "wait 1.5" "tap $classic" "wait 12")
  probe "$lang" "$coinsData" "${reward[@]}"
  grep -q '"kind" : "AdBox"' "$WORK/probe.json" ||
    { echo "screenshots: no reward box on the water ($lang)" >&2; exit 1; }
  boxHint="$(centre "$WORK/probe.json" btn/hint_nor)"
  video="$(at "$lang" "$coinsData" btn/watch_ad "${reward[@]}" "tap $boxHint" "wait 1")"
  # The host's video counts down 5 s; the tap closes the finished video, which pays.
  coins=("tap $boxHint" "wait 1" "tap $video" "wait 5.5" "tap 375 600" "wait 0.8")
  probe "$lang" "$coinsData" "${reward[@]}" "${coins[@]}"
  grep -q '"kind" : "CoinAnimation"' "$WORK/probe.json" ||
    { echo "screenshots: the reward video paid no coin animation ($lang)" >&2; exit 1; }
  printf '%s\n' "${reward[@]}" "screenshot $OUT/rewardbox_$lang.png" "wait 0.2" "${coins[@]}" \
    "screenshot $OUT/coins_$lang.png" "wait 0.2" > "$WORK/coins.txt"
  xvfb-run -a -s '-screen 0 1280x1024x24' "$LUMO" --fixed-dt --seed "$SEED" --lang "$lang" --writable "$coinsData" \
    --script "$WORK/coins.txt" > "$WORK/coins.log" 2>&1 || { cat "$WORK/coins.log" >&2; exit 1; }

  # The launch offer of a skin trial, with 10 levels finished.
  trialData="$WORK/$lang-trial"
  "$LUMO" --headless --seed "$SEED" --lang "$lang" --writable "$trialData" --autoplay classic:1-10 > "$WORK/autoplay.log" 2>&1 ||
    { cat "$WORK/autoplay.log" >&2; exit 1; }
  probe "$lang" "$trialData" "wait 2.5"
  grep -q '"kind" : "TrySkinDialog"' "$WORK/probe.json" ||
    { echo "screenshots: no skin trial offered at launch ($lang)" >&2; exit 1; }
  printf '%s\n' "wait 2.5" "screenshot $OUT/trial_$lang.png" "wait 0.2" > "$WORK/trial.txt"
  xvfb-run -a -s '-screen 0 1280x1024x24' "$LUMO" --fixed-dt --seed "$SEED" --lang "$lang" --writable "$trialData" \
    --script "$WORK/trial.txt" > "$WORK/trial.log" 2>&1 || { cat "$WORK/trial.log" >&2; exit 1; }

  # A senior level solved perfectly: the stamp on the title of the level-complete screen.
  senior_perfect "$lang" "$perfectData"

  for shot in title shop_skins shop_fish modes play keys complete hint levels outofmoves rewardbox coins trial; do
    [ -s "$OUT/${shot}_$lang.png" ] || { cat "$WORK/shots.log" "$WORK/senior.log" "$WORK/coins.log" "$WORK/trial.log" >&2; echo "screenshots: ${shot}_$lang.png missing" >&2; exit 1; }
  done
  echo "screenshots: $lang done (skin $skin, fish $fish, back $back, play $play, classic $classic, next $next, hint $hint, more $more, levels $levels, senior $seniorButton, $limit drags $x1 $y1 -> $x2 $y2, video $video)"
done
# The five window shapes of docs/window-shapes.md (title, play, chooser in each).
if [ "${LUMO_SHOTS:-all}" = all ]; then "$ROOT/scripts/window-shapes.sh"; fi

# The program writes plain RGBA PNGs (about 600 KB each here): a 256-colour palette keeps
# them near 150 KB and looks the same.
if command -v pngquant > /dev/null; then
  pngquant --force --ext .png --skip-if-larger --speed 1 --quality 70-95 --strip "$OUT"/*_{en,zh-Hans,zh-Hant}.png || true
else
  echo "screenshots: pngquant is not installed; the pictures stay uncompressed" >&2
fi
ls -l "$OUT"
