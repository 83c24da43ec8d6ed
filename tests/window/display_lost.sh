#!/usr/bin/env bash
# The game ends by itself when its X server goes away (status 1 and one
# line naming the display), and ends on SIGTERM while its window is
# unmapped and the game stands still.
source "$(dirname "$0")/window_common.bash" "$@"

start_game
window="$(find_window)"
xdotool windowunmap --sync "$window"
sleep 0.5
kill -TERM "$game_pid"
wait_for_exit 5
echo "exit status after SIGTERM while unmapped: $exit_status"
[ "$exit_status" != running ] || { echo "FAIL: the standing game ignored SIGTERM"; exit 1; }

# A server of the test's own, which it can take away.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 800x600x24 >/dev/null 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; stop_game' EXIT
read -r -t 10 -u "$display_fd" number || { echo "FAIL: no X server of the test's own"; exit 1; }
export DISPLAY=":$number"
start_game
find_window >/dev/null
kill "$server_pid"
wait_for_exit 5
echo "exit status after the X server went away: $exit_status"
[ "$exit_status" = 1 ] || { echo "FAIL: expected the game to end with 1"; exit 1; }
grep -q "The connection to the X display :$number was lost" "$work/AppLog.txt" ||
  { echo "FAIL: no log line names the lost display"; cat "$work/AppLog.txt"; exit 1; }
