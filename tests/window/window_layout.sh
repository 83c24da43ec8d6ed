#!/usr/bin/env bash
# The window opens at 640 x 480 and shows the picture whole and unscaled;
# when its size changes, the picture follows: whole pixels at twice the size,
# smooth and centred between black bars at a size of another aspect. Escape
# ends the game with status 0.
source "$(dirname "$0")/window_common.bash" "$@"

# Resizes the window at the top left of the screen and checks where the
# picture lands.
check_layout() {
  local width=$1 height=$2 box expected
  xdotool windowmove --sync "$window" 0 0
  xdotool windowsize --sync "$window" "$width" "$height"
  sleep 0.5
  import -window "$window" "$work/shot.png"
  box="$(picture_box "$work/shot.png")"
  expected="$(expected_box "$width" "$height")"
  echo "window $width x $height: picture at $box"
  if [ "$box" != "$expected" ]; then
    echo "FAIL: expected the picture at $expected"
    exit 1
  fi
}

start_game
window="$(find_window)"
reach_title "$window"
size="$(identify -format '%w x %h' "$work/title.png")"
echo "window shot: $size, picture at $(picture_box "$work/title.png")"
if [ "$size" != "640 x 480" ]; then
  echo "FAIL: the window shot is $size, not 640 x 480"
  exit 1
fi

check_layout 1280 960
# Twice the size in whole pixels: every 2 x 2 block is one picture pixel.
convert "$work/shot.png" -sample 50% -sample 200% "$work/blocks.png"
differing="$(compare -metric AE "$work/shot.png" "$work/blocks.png" null: 2>&1 || true)"
echo "pixels off their 2 x 2 block at twice the size: $differing"
[ "$differing" = 0 ] || { echo "FAIL: the picture is not scaled by whole pixels"; exit 1; }
check_layout 1000 600
check_layout 700 700

press_escape "$window"
wait_for_exit 5
echo "exit status after Escape: $exit_status"
[ "$exit_status" = 0 ] || { echo "FAIL: expected the game to end with 0"; exit 1; }
