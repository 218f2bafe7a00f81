#!/usr/bin/env bash
# The client's window on a display of its own: starts Xvfb on a display number it picks itself, the
# sandbox on free ports, then the client against both, from an empty data folder.
#
#   window  harrowlane --window --frames FRAMES on a screen of 1280 x 720: the window opens on the
#           display, in the screens' shape and within the screen, the client runs its frames and exits
#           with 0. Its sound goes to SDL's disk driver: every sample of the sandbox's banks loads, and
#           the file holds what was heard (the menu music, at least).
#   menu    harrowlane --screenshot --frames FRAMES, with no button pressed: the start-up road (boot,
#           login, download) ends in the main menu, and the picture shows the Play button drawn in its
#           rectangle.
#   settings harrowlane --screenshot --frames FRAMES --press SettingsButton: the main menu's Settings
#           opens the settings screen over the menu, its Close button drawn where the layout puts it
#   room    harrowlane --screenshot --frames FRAMES --press PlayButton: the route presses Play, the
#           sandbox's room comes up with the world UI over it, and the picture shows the HUD's joystick
#           drawn in its rectangle (bottom left, as a fresh settings record places it).
#   dialogue  harrowlane --screenshot --frames FRAMES --press PlayButton,InteractionButton_keeper: in the
#           room the keeper comes over to greet the player, the route taps its button in the interaction
#           list, and the picture shows the dialogue box's text box drawn in its rectangle.
#   seasonpass  harrowlane --screenshot --frames FRAMES --press PlayButton,SeasonPassButton: from the room
#           the HUD's button opens the season pass, and the picture shows its buy button drawn in its
#           rectangle (bottom right: the sandbox's pass offers the premium pass).
#   monsters  harrowlane --screenshot --frames FRAMES --press PlayButton,MonstersButton: in the room the
#           HUD's monsters button brings the monster screen, and the picture shows the first squad card
#           drawn in its rectangle.
#   battle  the sandbox with --battle-on-enter, harrowlane --screenshot --frames FRAMES --press
#           PlayButton,AbilityButton: a battle starts 2 s after the room came up, the route opens its
#           ability menu, and the picture shows the first ability's button ("Ability0") drawn in its
#           rectangle.
#   burn    the sandbox with --battle-on-enter, harrowlane --screenshot --frames FRAMES --press
#           PlayButton,AbilityButton,Ability0,AbilityButton,Ability0: the route rests both monsters (rest is
#           each one's first ability), the sandbox's first round sets the wild monster burning, and the
#           picture shows the burn's looping sheet in the wild slot's buff image, drawn in its rectangle.
#
#   inventory  harrowlane --screenshot --frames FRAMES --press PlayButton,InventoryButton: the route
#           enters the room and taps the HUD's inventory button, and the picture shows the inventory's
#           first item cell (the sandbox's player has stacks) drawn in its rectangle
#
# Usage: window_smoke.sh window|menu|room|dialogue|seasonpass|settings|monsters|battle|burn|inventory SANDBOX CLIENT PROBE DATA_DIR [FRAMES]
set -uo pipefail
. "$(dirname "$0")/start_sandbox.sh"
mode="$1"
sandbox_bin="$2"
client_bin="$3"
probe_bin="$4"
data_dir="$5"
frames="${6:-300}"

work="$(mktemp -d)"
xvfb_pid=
sandbox_pid=
client_pid=
finish() {
  for pid in "$client_pid" "$sandbox_pid" "$xvfb_pid"; do
    if [[ -n "$pid" ]]; then
      kill -TERM "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
    fi
  done
  rm -rf "$work"
}
trap finish EXIT

show() {
  echo "--- $1" >&2
  tail -n "${2:-40}" "$work/$1" >&2 2>/dev/null
}
fail() {
  echo "window smoke ($mode): $*" >&2
  show xvfb 10
  show sandbox
  show client
  exit 1
}

command -v Xvfb >/dev/null || fail "Xvfb is not installed (scripts/setup installs the xvfb package)"

# Xvfb writes the number of the display it took to the descriptor -displayfd names, once it listens.
screen=1920x1080
[[ "$mode" == window ]] && screen=1280x720
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 200); do
  [[ -s "$work/display" ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb ended before it took a display"
  sleep 0.05
done
display="$(tr -d '[:space:]' <"$work/display")"
[[ "$display" =~ ^[0-9]+$ ]] || fail "Xvfb named no display"

sandbox_options=()
[[ "$mode" == battle || "$mode" == burn ]] && sandbox_options=(--battle-on-enter)
start_sandbox "$sandbox_bin" "${sandbox_options[@]}"

rm -rf "$data_dir"
mkdir -p "$data_dir"
shot="$work/shot.png"
case "$mode" in
  window) shown=(--window) ;;
  menu) shown=(--screenshot "$shot") ;;
  room) shown=(--screenshot "$shot" --press PlayButton) ;;
  dialogue) shown=(--screenshot "$shot" --press PlayButton,InteractionButton_keeper) ;;
  seasonpass) shown=(--screenshot "$shot" --press PlayButton,SeasonPassButton) ;;
  settings) shown=(--screenshot "$shot" --press SettingsButton) ;;
  monsters) shown=(--screenshot "$shot" --press PlayButton,MonstersButton) ;;
  battle) shown=(--screenshot "$shot" --press PlayButton,AbilityButton) ;;
  burn) shown=(--screenshot "$shot" --press PlayButton,AbilityButton,Ability0,AbilityButton,Ability0) ;;
  inventory) shown=(--screenshot "$shot" --press PlayButton,InventoryButton) ;;
  *) fail "unknown mode $mode" ;;
esac
# The window is heard through SDL's disk driver, into a file of the work folder.
sound=(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw")
# In the background and waited for, so that the trap can stop it when the test is cut short.
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=":$display" "${sound[@]}" "$client_bin" "${args[@]}" "${shown[@]}" \
  --frames "$frames" --log-level info --data-dir "$data_dir" >"$work/client" 2>&1 &
client_pid=$!
wait "$client_pid"
status=$?
client_pid=
((status == 0)) || fail "the client exited with $status"
grep -q "stopped after $frames frames" "$work/client" || fail "the client did not run its $frames frames"

if [[ "$mode" == window ]]; then
  grep -q "no window" "$work/client" && fail "the window did not open on display :$display"
  read -r width height < <(sed -n 's/.*window open at \([0-9]*\) x \([0-9]*\)$/\1 \2/p' "$work/client")
  [[ -n "${width:-}" ]] || fail "the client did not say it opened its window"
  ((width <= 1280 && height <= 720)) || fail "the window ($width x $height) is larger than the screen"
  # 16:9, to a pixel.
  ((width * 9 - height * 16 <= 16 && height * 16 - width * 9 <= 16)) || fail "the window is $width x $height"
  grep -q "sound on disk at " "$work/client" || fail "the window opened no sound"
  grep -q "Audio sample .* not loaded\|Failed to load .*bank\|Audio bank .*not loaded" "$work/client" &&
    fail "a bank or sample of the sandbox did not load"
  [[ -s "$work/sound.raw" ]] || fail "nothing was mixed"
  # Silence is all zero bytes, whatever the device's format.
  [[ -n "$(tr -d '\000' <"$work/sound.raw" | head -c 1)" ]] || fail "everything mixed was silent"
  echo "window smoke: a window of $width x $height ran $frames frames on display :$display, was heard, and closed cleanly"
  exit 0
fi

# The picture is of the last frame: what it must show must have been up long enough before it.
ms_of() { sed -n "s/^\[[0-9-]* \([0-9]*\):\([0-9]*\):\([0-9]*\)\.\([0-9]*\)\] .*$1.*/\1 \2 \3 \4/p" "$work/client" |
  tail -n 1 | awk '{ print ((($1 * 60 + $2) * 60 + $3) * 1000 + $4) }'; }
up_before_shot() {
  local at shot_at
  at="$(ms_of "$1")"
  shot_at="$(ms_of 'screenshot written')"
  [[ -n "$at" && -n "$shot_at" ]] || return 0
  up=$(((shot_at - at + 86400000) % 86400000))
  ((up >= 1000)) || fail "$2 came up only $up ms before the last frame: give the client more frames"
}
[[ -f "$shot" ]] || fail "no screenshot was written"
read -r word width height < <("$probe_bin" "$shot") || fail "the screenshot does not decode"
[[ "$word $width $height" == "size 1920 1080" ]] || fail "the screenshot is $width x $height, not 1920 x 1080"

if [[ "$mode" == room ]]; then
  grep -q "pressed PlayButton (1 of 1)" "$work/client" || fail "the route did not press Play in $frames frames"
  room_mark='Active Scene : sandbox_room'
  grep -q "$room_mark" "$work/client" || fail "the client did not reach the room in $frames frames"
  up_before_shot "$room_mark" "the room"
  # The HUD at 1920 x 1080, left-handed: the joystick's ring is 378 x 378 at x 62, on the bottom edge
  # (rows top down: 702..1079). The ground is sampled below the middle, where nothing else is drawn.
  share() { "$probe_bin" "$shot" "$@" 700 1050 | sed -n 's/^differ //p'; }
  inside="$(share 64 704 374 374)"
  beside="$(share 450 704 50 374)"
  [[ -n "$inside" && -n "$beside" ]] || fail "the screenshot could not be probed"
  ((inside >= 95)) || fail "only $inside% of the joystick's rectangle differs from the ground"
  ((beside <= 5)) || fail "$beside% of the strip right of the joystick differs from the ground"
  echo "window smoke: the room shows the HUD's joystick ($inside% of its rectangle drawn)"
  exit 0
fi

if [[ "$mode" == dialogue ]]; then
  grep -q "pressed InteractionButton_keeper (2 of 2)" "$work/client" ||
    fail "the route did not tap the keeper's button in $frames frames"
  talk_mark='dialog: lines: '
  grep -q "$talk_mark" "$work/client" || fail "no dialogue page came in $frames frames"
  up_before_shot "$talk_mark" "the dialogue page"
  # The text box at 1920 x 1080 is 1500 x 260, centred, 40 pixels above the bottom edge (rows top down:
  # 780..1039); the ground is sampled left of it, where nothing else is drawn.
  share() { "$probe_bin" "$shot" "$@" 100 1000 | sed -n 's/^differ //p'; }
  inside="$(share 214 784 1492 252)"
  beside="$(share 150 784 50 252)"
  [[ -n "$inside" && -n "$beside" ]] || fail "the screenshot could not be probed"
  ((inside >= 95)) || fail "only $inside% of the text box's rectangle differs from the ground"
  ((beside <= 5)) || fail "$beside% of the strip left of the text box differs from the ground"
  echo "window smoke: the room shows the dialogue box ($inside% of its text box drawn)"
  exit 0
fi

if [[ "$mode" == seasonpass ]]; then
  grep -q "pressed SeasonPassButton (2 of 2)" "$work/client" || fail "the route did not press the HUD's season pass button"
  pass_mark='====> My Xp: 1250'
  grep -q "$pass_mark" "$work/client" || fail "the season pass did not show the sandbox's pass in $frames frames"
  up_before_shot "$pass_mark" "the season pass"
  # The screen at 1920 x 1080 (rows top down): the buy button is 520 x 140, 60 pixels in from the right
  # and bottom edges (x 1340..1859, y 880..1019). The backdrop is sampled left of it, level with it,
  # between the detail panel (which ends at x 1060) and the button.
  share() { "$probe_bin" "$shot" "$@" 1200 950 | sed -n 's/^differ //p'; }
  inside="$(share 1344 884 512 132)"
  beside="$(share 1100 884 200 132)"
  [[ -n "$inside" && -n "$beside" ]] || fail "the screenshot could not be probed"
  ((inside >= 95)) || fail "only $inside% of the buy button's rectangle differs from the backdrop"
  ((beside <= 5)) || fail "$beside% of the strip left of the buy button differs from the backdrop"
  echo "window smoke: the season pass shows its buy button ($inside% of its rectangle drawn)"
  exit 0
fi

if [[ "$mode" == settings ]]; then
  press_mark='pressed SettingsButton (1 of 1)'
  grep -q "$press_mark" "$work/client" || fail "the route did not press Settings in $frames frames"
  up_before_shot "$press_mark" "the settings screen"
  # The settings window at 1920 x 1080 (rows top down) spans 260..1660 x 110..970; its Close button is
  # 300 x 96 at its bottom right, 40 in and 30 up. The window is sampled left of the button.
  share() { "$probe_bin" "$shot" "$@" 1200 870 | sed -n 's/^differ //p'; }
  inside="$(share 1324 848 292 88)"
  beside="$(share 1100 848 150 64)"
  [[ -n "$inside" && -n "$beside" ]] || fail "the screenshot could not be probed"
  ((inside >= 95)) || fail "only $inside% of the Close button's rectangle differs from the window"
  ((beside <= 5)) || fail "$beside% of the window left of the Close button differs from the window"
  echo "window smoke: the settings screen shows its Close button ($inside% of its rectangle drawn)"
  exit 0
fi

if [[ "$mode" == monsters ]]; then
  monsters_mark='pressed MonstersButton (2 of 2)'
  grep -q "$monsters_mark" "$work/client" || fail "the route did not press the monsters button in $frames frames"
  up_before_shot "$monsters_mark" "the monster screen"
  # The squad tab at 1920 x 1080 (rows top down): four cards of 400 x 560 in a row, the first at x 100,
  # rows 320..879, 40 pixels apart. The backdrop is sampled at the left edge, level with the middle.
  share() { "$probe_bin" "$shot" "$@" 20 540 | sed -n 's/^differ //p'; }
  inside="$(share 104 324 392 552)"
  beside="$(share 504 324 32 552)"
  [[ -n "$inside" && -n "$beside" ]] || fail "the screenshot could not be probed"
  ((inside >= 95)) || fail "only $inside% of the first squad card's rectangle differs from the backdrop"
  ((beside <= 5)) || fail "$beside% of the gap right of the first squad card differs from the backdrop"
  echo "window smoke: the monster screen shows the first squad card ($inside% of its rectangle drawn)"
  exit 0
fi

if [[ "$mode" == battle ]]; then
  grep -q "pressed AbilityButton (2 of 2)" "$work/client" ||
    fail "the route did not open the battle's ability menu in $frames frames"
  up_before_shot "pressed AbilityButton" "the ability menu"
  # The battle at 1920 x 1080 (rows top down): the ability menu's first button is 240 x 120 at x 210,
  # y 840. The backdrop is sampled at the bottom left, where nothing else is drawn.
  share() { "$probe_bin" "$shot" "$@" 60 1040 | sed -n 's/^differ //p'; }
  inside="$(share 216 846 228 108)"
  beside="$(share 150 846 50 108)"
  [[ -n "$inside" && -n "$beside" ]] || fail "the screenshot could not be probed"
  ((inside >= 95)) || fail "only $inside% of Ability0's rectangle differs from the backdrop"
  ((beside <= 5)) || fail "$beside% of the strip left of Ability0 differs from the backdrop"
  echo "window smoke: the battle shows its ability menu ($inside% of Ability0's rectangle drawn)"
  exit 0
fi

if [[ "$mode" == burn ]]; then
  grep -q "pressed Ability0 (5 of 5)" "$work/client" || fail "the route did not rest both monsters in $frames frames"
  burn_mark='Reaction Burning on slot 2'
  grep -q "$burn_mark" "$work/client" || fail "the first round set nothing burning in $frames frames"
  up_before_shot "$burn_mark" "the burn"
  # The battle at 1920 x 1080 (rows top down): the wild slot's panel is 340 x 120 with its top right
  # corner at (1256, 173); its buff image is 36 x 36, 20 pixels right of and below that corner
  # (x 1240..1275, y 193..228). The backdrop is sampled right of it, where nothing else is drawn.
  share() { "$probe_bin" "$shot" "$@" 1400 210 | sed -n 's/^differ //p'; }
  inside="$(share 1242 195 32 32)"
  beside="$(share 1280 195 60 32)"
  [[ -n "$inside" && -n "$beside" ]] || fail "the screenshot could not be probed"
  ((inside >= 95)) || fail "only $inside% of the wild slot's buff image differs from the backdrop"
  ((beside <= 5)) || fail "$beside% of the strip right of the buff image differs from the backdrop"
  echo "window smoke: the battle shows the wild monster burning ($inside% of its buff image drawn)"
  exit 0
fi

if [[ "$mode" == inventory ]]; then
  grep -q "pressed InventoryButton (2 of 2)" "$work/client" || fail "the route did not press the inventory button"
  cells_mark='Create Item Widget '
  grep -q "$cells_mark" "$work/client" || fail "the inventory did not list the player's stacks in $frames frames"
  up_before_shot "$cells_mark" "the inventory"
  # The inventory at 1920 x 1080 (rows top down): its list spans x 100..1139, y 190..909; the first cell
  # is 190 x 230 at (125, 210), its face 6 pixels in. The reference is the list's empty bottom right.
  share() { "$probe_bin" "$shot" "$@" 1000 880 | sed -n 's/^differ //p'; }
  inside="$(share 135 222 170 206)"
  beside="$(share 102 222 20 206)"
  [[ -n "$inside" && -n "$beside" ]] || fail "the screenshot could not be probed"
  ((inside >= 95)) || fail "only $inside% of the first cell's rectangle differs from the list"
  ((beside <= 5)) || fail "$beside% of the strip left of the first cell differs from the list"
  echo "window smoke: the inventory shows its first cell ($inside% of its rectangle drawn)"
  exit 0
fi

# The main menu is a base scene, which is not logged when it becomes active; its server discovery is
# the first thing it starts, and only it logs probe answers.
menu_mark='ping done 1: '
grep -q "$menu_mark" "$work/client" || fail "the client did not reach the main menu in $frames frames"
# Long enough for its entry fade to end.
up_before_shot "$menu_mark" "the main menu"
# The main menu's layout at 1920 x 1080 (rows top down): Play is 520 x 160, centred 20 pixels below the
# middle. The backdrop is sampled at the left edge, level with the middle, where nothing else is drawn.
share() { "$probe_bin" "$shot" "$@" 20 540 | sed -n 's/^differ //p'; }
inside="$(share 702 482 516 156)"
beside="$(share 640 482 50 156)"
[[ -n "$inside" && -n "$beside" ]] || fail "the screenshot could not be probed"
((inside >= 95)) || fail "only $inside% of the Play button's rectangle differs from the backdrop"
((beside <= 5)) || fail "$beside% of the strip left of the Play button differs from the backdrop"
echo "window smoke: the main menu shows the Play button ($inside% of its rectangle drawn)"
