#!/usr/bin/env bash
# Under a limit on its address space (ulimit -v 1 GB, then 300 MB) the game
# opens its window without trying OpenGL, whose drivers may crash there,
# shows the title, loads the demo battle's set and ends on Escape with
# status 0; or, should memory run out, with its one line and status 4.
# Never on a signal.
if grep -qaE '__(asan|tsan)_init' "$1"; then
  echo "skipped: the sanitizers reserve more address space than any limit leaves"
  exit 77
fi
source "$(dirname "$0")/window_common.bash" "$@"

start_limited_game() {
  (cd "$work" && ulimit -v "$1" && exec "$korvanth") >"$work/game.log" 2>&1 &
  game_pid=$!
}

# Fails the test unless the game ended with 0, or with 4 and the
# out-of-memory line last in its log.
expect_clean_end() {
  if [ "$exit_status" = 0 ]; then return 0; fi
  if [ "$exit_status" = 4 ] &&
    [ "$(tail -n 1 "$work/AppLog.txt")" = "Out of memory: the game ends (exit status 4)" ]; then
    echo "memory ran out; the game ended with its line"
    return 0
  fi
  echo "FAIL: $1: expected exit status 0, or 4 with its line; got $exit_status"
  cat "$work/game.log"
  exit 1
}

for kilobytes in $((1 << 20)) $((300 << 10)); do
  echo "address space limited to $((kilobytes >> 10)) MB"
  rm -f "$work/AppLog.txt"
  start_limited_game "$kilobytes"
  if ! window="$(find_window)"; then
    wait_for_exit 1
    echo "FAIL: no window; exit status $exit_status"
    exit 1
  fi
  reach_title "$window"
  press_key "$window" F2
  sleep 1
  if kill -0 "$game_pid" 2>/dev/null; then press_escape "$window"; fi
  wait_for_exit 10
  expect_clean_end "after the demo battle's load"
done
