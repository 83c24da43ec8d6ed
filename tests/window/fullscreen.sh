#!/usr/bin/env bash
# Full screen (the first display setting 0) on an X server without a window
# manager: the window covers the screen and the picture is laid out for it,
# whole and centred, and follows when the window's size changes later.
# Escape ends the game with status 0.
source "$(dirname "$0")/window_common.bash" "$@"

display_settings 0
start_game
window="$(find_window)"
read -r screen_width screen_height < <(xdotool getdisplaygeometry)
for ((tries = 50; tries > 0; tries--)); do
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [ "$WIDTH $HEIGHT $X $Y" = "$screen_width $screen_height 0 0" ] && break
  sleep 0.1
done
echo "screen $screen_width x $screen_height, window $WIDTH x $HEIGHT at $X, $Y"
if [ "$tries" = 0 ]; then
  echo "FAIL: the full-screen window did not cover the screen within 5 s"
  exit 1
fi

reach_title "$window"
box="$(picture_box "$work/title.png")"
expected="$(expected_box "$screen_width" "$screen_height")"
echo "picture at $box"
[ "$box" = "$expected" ] || { echo "FAIL: expected the picture at $expected"; exit 1; }

xdotool windowsize --sync "$window" 800 500
sleep 0.5
import -window "$window" "$work/smaller.png"
box="$(picture_box "$work/smaller.png")"
echo "window made 800 x 500: picture at $box"
[ "$box" = "$(expected_box 800 500)" ] || { echo "FAIL: expected $(expected_box 800 500)"; exit 1; }

press_escape "$window"
wait_for_exit 5
echo "exit status after Escape: $exit_status"
[ "$exit_status" = 0 ] || { echo "FAIL: expected the game to end with 0"; exit 1; }
