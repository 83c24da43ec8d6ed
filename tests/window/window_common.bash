# Shared by the window tests (sourced, so not a test of its own): a fresh
# start directory, the game started in it, its window found, its CPU time.
# Usage: source window_common.bash <path-to-korvanth>
set -euo pipefail

korvanth="$1"
if [ -z "${DISPLAY:-}" ]; then
  echo "skipped: no X display"
  exit 77
fi
for tool in xdotool import identify; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

work="$(mktemp -d)"
game_pid=""

stop_game() {
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap stop_game EXIT

# Display settings: windowed (1), 32-bit colour, vertical sync, every frame.
mkdir -p "$work/Data"
printf '\001\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000' >"$work/Data/cnf.dat"

start_game() {
  (cd "$work" && exec "$korvanth") >"$work/game.log" 2>&1 &
  game_pid=$!
}

# Prints the id of the game's window once it is mapped; fails after 15 s.
find_window() {
  local id
  id="$(timeout 15 xdotool search --sync --onlyvisible --pid "$game_pid" --name '^Korvanth$' |
    head -n 1)" || true
  if [ -z "$id" ]; then
    echo "FAIL: no Korvanth window within 15 s" >&2
    cat "$work/game.log" >&2
    return 1
  fi
  echo "$id"
}

# User plus system CPU time of the game, in clock ticks.
cpu_ticks() {
  sed 's/.*) //' "/proc/$game_pid/stat" | awk '{print $12 + $13}'
}

# Waits up to $1 seconds for the game to end and sets exit_status to its
# status, or to "running" when it has not ended.
exit_status=""
wait_for_exit() {
  local tenths=$(($1 * 10))
  while [ "$tenths" -gt 0 ] && kill -0 "$game_pid" 2>/dev/null; do
    sleep 0.1
    tenths=$((tenths - 1))
  done
  if kill -0 "$game_pid" 2>/dev/null; then
    exit_status=running
    return
  fi
  exit_status=0
  wait "$game_pid" || exit_status=$?
  game_pid=""
}

# CPU ticks the game uses over $1 seconds.
ticks_over() {
  local before
  before="$(cpu_ticks)"
  sleep "$1"
  echo $(($(cpu_ticks) - before))
}

# Escape as a real key press on the window: focus it (a bare X server has no
# window manager to do that), then press through the XTEST extension.
# The key is held for a few frames, as a player's press would be.
press_escape() {
  xdotool windowfocus --sync "$1"
  xdotool keydown Escape
  sleep 0.1
  xdotool keyup Escape
}
