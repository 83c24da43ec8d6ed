#!/usr/bin/env bash
# KORVANTH_TIMINGS=FILE makes the windowed game write one line per frame,
# "frame microseconds page-faults", numbered from 1 without a gap. A file
# that cannot be opened costs one log line and the game plays on. Only the
# lines' form and count are checked: their durations depend on the machine.
source "$(dirname "$0")/window_common.bash" "$@"

# From the start to the title, then quit.
play_to_title() {
  local window
  start_game
  window="$(find_window)"
  reach_title "$window"
  press_escape "$window"
  wait_for_exit 5
  [ "$exit_status" = 0 ] || { echo "FAIL: expected the game to end with 0, got $exit_status"; exit 1; }
}

export KORVANTH_TIMINGS="$work/timings.txt"
play_to_title

lines=$(wc -l <"$work/timings.txt")
echo "timings: $lines lines, the first $(head -n 1 "$work/timings.txt"), the last $(tail -n 1 "$work/timings.txt")"
# The logo, the frames the skip key is held and the title shown take ten
# frames at the least, however slow the machine.
if [ "$lines" -lt 10 ]; then
  echo "FAIL: expected a line for each of at least 10 frames"
  exit 1
fi
bad="$(awk 'NF != 3 || $1 != NR || $2 !~ /^[0-9]+$/ || $3 !~ /^[0-9]+$/ {print NR ": " $0; exit}' \
  "$work/timings.txt")"
if [ -n "$bad" ]; then
  echo "FAIL: expected line N to be \"N microseconds page-faults\", got line $bad"
  exit 1
fi

export KORVANTH_TIMINGS="$work/no-such-folder/timings.txt"
play_to_title
if [ "$(grep -cF "$KORVANTH_TIMINGS" "$work/AppLog.txt" 2>/dev/null)" != 1 ]; then
  echo "FAIL: expected one log line naming the timings file, the log:"
  cat "$work/AppLog.txt" 2>/dev/null || true
  exit 1
fi
