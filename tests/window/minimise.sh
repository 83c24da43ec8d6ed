#!/usr/bin/env bash
# While its window is unmapped the game stands still: it uses under a tenth
# of the CPU it used while shown. Mapped and focused again (as a window
# manager does on restore), it goes on, and Escape ends it with status 0.
source "$(dirname "$0")/window_common.bash" "$@"

start_game
window="$(find_window)"
sleep 1
cpu_ns_over 4
shown=$cpu_ns
echo "CPU over 4 s while shown: $(ms "$shown") ms"

xdotool windowunmap --sync "$window"
sleep 0.5
cpu_ns_over 4
held=$cpu_ns
echo "CPU over 4 s while unmapped: $(ms "$held") ms"
if ! kill -0 "$game_pid" 2>/dev/null; then
  echo "FAIL: the game ended while its window was unmapped"
  cat "$work/game.log"
  exit 1
fi
if [ $((held * 10)) -ge "$shown" ]; then
  echo "FAIL: the game did not stand still: unmapped, it used a tenth or more of the CPU it used shown"
  exit 1
fi
echo "the game stood still while unmapped"

xdotool windowmap --sync "$window"
xdotool windowfocus --sync "$window"
sleep 0.5
cpu_ns_over 4
again=$cpu_ns
echo "CPU over 4 s after mapping: $(ms "$again") ms"
if [ "$again" -le $((held * 3)) ]; then
  echo "FAIL: the game did not go on after its window was mapped"
  exit 1
fi

press_escape "$window"
wait_for_exit 5
echo "exit status after Escape: $exit_status"
[ "$exit_status" = 0 ] || { echo "FAIL: expected the game to end with 0"; exit 1; }
