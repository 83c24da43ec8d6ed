#!/usr/bin/env bash
# While its window is unmapped the game stands still and burns no CPU;
# mapped and focused again (as a window manager does on restore), it goes on,
# and Escape ends it with status 0.
source "$(dirname "$0")/window_common.bash" "$1"

start_game
window="$(find_window)"
sleep 1
running="$(ticks_over 2)"
echo "CPU ticks over 2 s while shown: $running"

xdotool windowunmap --sync "$window"
sleep 0.5
held="$(ticks_over 2)"
echo "CPU ticks over 2 s while unmapped: $held"
if ! kill -0 "$game_pid" 2>/dev/null; then
  echo "FAIL: the game ended while its window was unmapped"
  exit 1
fi
if [ "$held" -gt 1 ] || [ "$held" -ge "$running" ]; then
  echo "FAIL: the game kept running while its window was unmapped"
  exit 1
fi

xdotool windowmap --sync "$window"
xdotool windowfocus --sync "$window"
sleep 0.5
again="$(ticks_over 2)"
echo "CPU ticks over 2 s after mapping: $again"
if [ "$again" -le "$held" ]; then
  echo "FAIL: the game did not go on after its window was mapped"
  exit 1
fi

press_escape "$window"
wait_for_exit 5
echo "exit status after Escape: $exit_status"
[ "$exit_status" = 0 ] || { echo "FAIL: expected the game to end with 0"; exit 1; }
