#!/usr/bin/env bash
# The game's window can be captured at its size, and Escape ends the game
# with status 0.
source "$(dirname "$0")/window_common.bash" "$1"

start_game
window="$(find_window)"
sleep 1
import -window "$window" "$work/shot.png"
size="$(identify -format '%w x %h' "$work/shot.png")"
echo "screenshot: $size"
if [ "$size" != "640 x 480" ]; then
  echo "FAIL: the window shot is $size, not 640 x 480"
  exit 1
fi

press_escape "$window"
wait_for_exit 5
echo "exit status after Escape: $exit_status"
[ "$exit_status" = 0 ] || { echo "FAIL: expected the game to end with 0"; exit 1; }
