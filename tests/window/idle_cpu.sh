#!/usr/bin/env bash
# The title screen at rest in a 640 x 480 window: the frame loop sleeps most
# of each frame and presents without scaling. On a quiet machine that is
# about 5% of one core (the README's figure, under "Speed"); other work on
# the machine makes every step dearer and wakes sleeps later, so the bound
# is a fifth of a core, which a spin through the frame or a scaling pass
# still exceeds.
source "$(dirname "$0")/window_common.bash" "$@"

start_game
window="$(find_window)"
reach_title "$window"
sleep 1
cpu_ns_over 10
permille=$((cpu_ns / measured_us))
echo "CPU of the title screen over $((measured_us / 1000)) ms: $(ms "$cpu_ns") ms," \
  "$((permille / 10)).$((permille % 10))% of one core"

press_escape "$window"
wait_for_exit 5
[ "$exit_status" = 0 ] || { echo "FAIL: expected the game to end with 0, got $exit_status"; exit 1; }
if [ "$permille" -ge 200 ]; then
  echo "FAIL: not under 20% of one core"
  exit 1
fi
