#!/usr/bin/env bash
# The frame loop sleeps most of each frame: over 10 s it must stay under half
# of one core (the aim is under 15%).
source "$(dirname "$0")/window_common.bash" "$1"

start_game
window="$(find_window)"
sleep 1
ticks="$(ticks_over 10)"
percent=$((ticks * 100 / ($(getconf CLK_TCK) * 10)))
echo "CPU over 10 s of the loop: ${percent}% of one core"

press_escape "$window"
wait_for_exit 5
[ "$exit_status" = 0 ] || { echo "FAIL: expected the game to end with 0, got $exit_status"; exit 1; }
if [ "$percent" -gt 50 ]; then
  echo "FAIL: above 50% of one core"
  exit 1
fi
