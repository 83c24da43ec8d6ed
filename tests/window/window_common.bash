# Shared by the window tests (sourced, so not a test of its own): a fresh
# start directory with stand-in data, the game started in it, its window
# found, its CPU time and the picture it shows.
# Usage: source window_common.bash <path-to-korvanth> <path-to-make-standin-data>
set -Eeuo pipefail
# A command that fails unexpectedly names itself instead of ending the test
# without a word.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR

korvanth="$1"
make_standin_data="$2"
if [ -z "${DISPLAY:-}" ]; then
  echo "skipped: no X display"
  exit 77
fi
for tool in xdotool xprop import convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

work="$(mktemp -d)"
game_pid=""

# An X server started without -noreset resets when its last client leaves,
# and refuses connections meanwhile: the game ending on a key press would
# make the release of that key fail. A quiet client held for the whole test
# keeps the server up.
xprop -root -spy >/dev/null 2>&1 &
keep_server_pid=$!

stop_game() {
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
  fi
  kill "$keep_server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap stop_game EXIT

"$make_standin_data" "$work" >/dev/null

# Display settings: windowed (1) or full screen (0), then 32-bit colour,
# vertical sync, every frame presented.
display_settings() {
  mkdir -p "$work/Data"
  { printf "\\$(printf '%03o' "$1")"; head -c 15 /dev/zero; } >"$work/Data/cnf.dat"
}
display_settings 1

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

# A key as a real press on the window: focus it (a bare X server has no
# window manager to do that), then press through the XTEST extension. The
# key is held for a few frames, as a player's press would be.
press_key() {
  xdotool windowfocus --sync "$1"
  xdotool keydown "$2"
  sleep 0.1
  xdotool keyup "$2"
}

press_escape() {
  press_key "$1" Escape
}

# The rectangle (WxH+X+Y) of what is not black in a screenshot: the picture
# wherever the title's background covers it whole.
picture_box() {
  convert "$1" -bordercolor black -border 1 -format '%@' info: |
    awk -F'[x+]' '{printf "%dx%d+%d+%d\n", $1, $2, $3 - 1, $4 - 1}'
}

# Where a 640 x 480 picture belongs in a window of $1 x $2: as large as fits
# with its aspect kept, centred.
expected_box() {
  local width=$1 height=$2 w h
  if [ $((width * 480)) -le $((height * 640)) ]; then
    w=$width
    h=$((width * 480 / 640))
  else
    h=$height
    w=$((height * 640 / 480))
  fi
  echo "${w}x${h}+$(((width - w) / 2))+$(((height - h) / 2))"
}

# Skips the opening logo with Z and waits up to 20 s for the title, whose
# background fills the whole picture.
reach_title() {
  local window=$1 tries=40 size
  sleep 1
  press_key "$window" z
  size="$(xdotool getwindowgeometry --shell "$window" | awk -F= '/WIDTH|HEIGHT/ {printf "%s ", $2}')"
  while [ "$tries" -gt 0 ]; do
    import -window "$window" "$work/title.png"
    # shellcheck disable=SC2086
    [ "$(picture_box "$work/title.png")" = "$(expected_box $size)" ] && return 0
    sleep 0.5
    tries=$((tries - 1))
  done
  echo "FAIL: the title did not come within 20 s" >&2
  return 1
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

# CPU time of the game's threads, from the scheduler's run time of each one
# in nanoseconds (/proc/PID/task/TID/schedstat): clock ticks of 10 ms are far
# too coarse for a game that stands still. The threads are read about every
# half second, so a thread that starts during the measurement counts whole
# and one that ends loses at most its last half second.
declare -A thread_first thread_last
read_threads() {
  local task tid ns rest
  for task in /proc/"$game_pid"/task/*; do
    tid="${task##*/}"
    { read -r ns rest <"$task/schedstat"; } 2>/dev/null || continue
    if [ -z "${thread_first[$tid]+set}" ]; then
      if [ "$1" = first ]; then thread_first[$tid]=$ns; else thread_first[$tid]=0; fi
    fi
    thread_last[$tid]=$ns
  done
}

# Measures the CPU the game uses over $1 seconds of wall time: sets cpu_ns
# to its nanoseconds and measured_us to the wall time it took exactly.
cpu_ns=0
measured_us=0
cpu_ns_over() {
  local start=${EPOCHREALTIME/./} end tid
  end=$((start + $1 * 1000000))
  thread_first=()
  thread_last=()
  read_threads first
  while [ "${EPOCHREALTIME/./}" -lt "$end" ]; do
    sleep 0.5
    read_threads later
  done
  measured_us=$((${EPOCHREALTIME/./} - start))
  cpu_ns=0
  for tid in "${!thread_last[@]}"; do
    cpu_ns=$((cpu_ns + thread_last[$tid] - thread_first[$tid]))
  done
}

# Milliseconds with one decimal, from nanoseconds.
ms() {
  printf '%d.%d' $(($1 / 1000000)) $(($1 / 100000 % 10))
}
