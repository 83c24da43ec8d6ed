#!/usr/bin/env bash
# Times the windowed game's frames on the road a player takes: the opening
# logo, the title, the menus into a two-player free-for-all with a CPU
# opponent, the battle (the human player stands still), its result, the
# menus back to the title. Each of three runs plays it on stand-in data in a
# window of its own X server (xvfb-run -a), by key presses through xdotool,
# with KORVANTH_TIMINGS; then prints per run frame 1, the battle-set load,
# the match end and the slowest other frame, each with its page faults, and
# the least of the three runs.
#
# The keys follow the frames the game has written, so a slow machine only
# makes the run longer. The battle-set load is the slowest frame of the 200
# after the press that starts the countdown into the battle; the match end
# is the slowest frame of the 60 before the game is seen reading files again
# (it loads the menu set), which is looked for four times a second.
#
# Usage: scripts/time-game-frames.sh [BUILD_DIR [OUT_DIR]]
#   BUILD_DIR holds korvanth and make-standin-data (default: build);
#   OUT_DIR keeps each run's timings (runN.txt) and marks (runN.marks).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

# One run, inside its X server: the game's process, the file it writes its
# timings to and the file the run's marks go to.
game_pid=""
keep_server_pid=""
work=""
timings=""
marks=""

stop_game() {
  kill "$game_pid" "$keep_server_pid" 2>/dev/null || true
  rm -rf "$work"
}

frame() { if [ -e "$timings" ]; then wc -l <"$timings"; else echo 0; fi; }

wait_frame() {
  while [ "$(frame)" -lt "$1" ]; do
    kill -0 "$game_pid" 2>/dev/null || { echo "the game ended early" >&2; return 1; }
    sleep 0.02
  done
}

# Waits $1 frames from now.
wait_frames() {
  wait_frame $(($(frame) + $1))
}

# A key held for about three frames, then three frames up.
press() {
  xdotool keydown "$1"
  sleep 0.05
  xdotool keyup "$1"
  wait_frames 3
}

mark() {
  echo "$1 $(frame)" >>"$marks"
}

file_reads() {
  awk '/^rchar/ {print $2}' "/proc/$game_pid/io"
}

# Waits up to ten minutes for the game to read files again: 64 KB within a
# look, as a picture set's load does; the window's events come through a
# read now and then too, a few bytes each.
wait_for_file_reads() {
  local last now tries=2400
  last="$(file_reads)"
  while now="$(file_reads)" && [ $((now - last)) -lt 65536 ]; do
    last=$now
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || { echo "no match end within 10 minutes" >&2; return 1; }
    sleep 0.25
  done
}

start_game() {
  local build="$1" window
  work="$(mktemp -d)"
  trap stop_game EXIT
  "$build/make-standin-data" "$work" >/dev/null
  # Windowed, 32-bit colour, vertical sync, every frame presented.
  mkdir -p "$work/Data"
  { printf '\001'; head -c 15 /dev/zero; } >"$work/Data/cnf.dat"
  # The default options but for the match: one round won wins it, and the
  # round's time is the shorter one, so a CPU opponent ends it within two
  # minutes. Each value four bytes, low byte first.
  local value
  for value in 1 0 0 0 0 0 1 20 19 0 0; do
    printf '%b' "$(printf '\\x%02x\\x00\\x00\\x00' "$value")"
  done >"$work/Data/config.sav"
  # Keeps the X server from resetting when the game's connection ends.
  xprop -root -spy >/dev/null 2>&1 &
  keep_server_pid=$!
  (cd "$work" && KORVANTH_TIMINGS="$timings" exec "$build/korvanth") >"$work/game.log" 2>&1 &
  game_pid=$!
  window="$(timeout 15 xdotool search --sync --onlyvisible --pid "$game_pid" --name '^Korvanth$' |
    head -n 1)"
  [ -n "$window" ] || { echo "no game window" >&2; return 1; }
  # A bare X server has no window manager to give the window the focus.
  xdotool windowfocus --sync "$window"
}

# The logo hands over at frame 451; the title takes input from its clock
# 31, and so does each menu (the play-mode menu takes Back from 21).
play_into_battle() {
  wait_frame 485
  press z
  press z
  wait_frames 45
  press Down
  press z
  wait_frames 45
  press z
  wait_frames 45
  press z
  press z
  press z
  wait_frames 45
  mark countdown
  press z
}

# The result turns its page from its clock 120 and leaves from 230, for
# character select; Back thrice reaches the title.
play_back_to_title() {
  wait_frames 150
  press z
  wait_frames 45
  press z
  wait_frames 90
  press x
  wait_frames 45
  press x
  wait_frames 45
  press x
  wait_frames 120
  mark title
}

end_game() {
  local tenths=100
  xdotool key Escape
  while kill -0 "$game_pid" 2>/dev/null && [ "$tenths" -gt 0 ]; do
    sleep 0.1
    tenths=$((tenths - 1))
  done
  wait "$game_pid" || { echo "the game did not end cleanly" >&2; return 1; }
}

# $1 build folder, $2 timings file, $3 marks file.
play_road() {
  timings="$2"
  marks="$3"
  start_game "$1"
  play_into_battle
  # Past the battle-set load, the battle reads no files.
  wait_frames 300
  wait_for_file_reads
  mark reads
  play_back_to_title
  end_game
}

# Per run: the frame index, microseconds and faults of frame 1, the
# battle-set load, the match end and the slowest other frame.
summarise_run() {
  local timings="$1" marks="$2"
  awk -v countdown="$(awk '$1 == "countdown" {print $2}' "$marks")" \
    -v reads="$(awk '$1 == "reads" {print $2}' "$marks")" '
    function slowest(from, to,   f, best) {
      best = from
      for (f = from; f <= to; f++) if (us[f] > us[best]) best = f
      return best
    }
    { us[$1] = $2; faults[$1] = $3; n = $1 }
    END {
      load = slowest(countdown, countdown + 200)
      end = slowest(reads - 60, reads + 1)
      other = 0
      for (f = 2; f <= n; f++) {
        if (f != load && f != end && (other == 0 || us[f] > us[other])) other = f
      }
      printf "%d %d %d %d %d %d %d %d %d %d %d\n", us[1], faults[1], load, us[load], faults[load],
             end, us[end], faults[end], other, us[other], faults[other]
    }' "$timings"
}

ms() { awk -v us="$1" 'BEGIN {printf "%.1f ms", us / 1000}'; }

print_run() {
  local label="$1" us1 pf1 load usl pfl end use pfe other uso pfo
  read -r us1 pf1 load usl pfl end use pfe other uso pfo
  echo "$label: frame 1 $(ms "$us1") ($pf1 faults); battle-set load (frame $load)" \
    "$(ms "$usl") ($pfl); match end (frame $end) $(ms "$use") ($pfe);" \
    "slowest other (frame $other) $(ms "$uso") ($pfo)"
}

if [ "${1:-}" = --inside ]; then
  shift
  play_road "$@"
  exit
fi

build="$(cd "${1:-$root/build}" && pwd)"
out="${2:-$(mktemp -d)}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); timings in $out"
for run in 1 2 3; do
  rm -f "$out/run$run.txt" "$out/run$run.marks"
  xvfb-run -a bash "$0" --inside "$build" "$out/run$run.txt" "$out/run$run.marks"
  summarise_run "$out/run$run.txt" "$out/run$run.marks" >"$out/run$run.summary"
  print_run "run $run" <"$out/run$run.summary"
done

# The least of the runs: frame 1 and the logo's and title's frames before
# the first key by their index (the same in every run), the load and the
# match end by what they are.
cat "$out"/run[123].summary | awk '
  # The row with the least microseconds in this column, and its faults.
  function least(column,   r, best) {
    best = 1
    for (r = 2; r <= NR; r++) if (row[r, column] < row[best, column]) best = r
    return sprintf("%.1f ms (%d faults)", row[best, column] / 1000, row[best, column + 1])
  }
  { for (c = 1; c <= NF; c++) row[NR, c] = $c }
  END {
    printf "least of %d runs: frame 1 %s; battle-set load %s; match end %s\n", NR, least(1),
           least(4), least(7)
  }'
awk '$1 < 485 && (!($1 in least) || $2 < least[$1]) { least[$1] = $2; faults[$1] = $3 }
     END {
       for (f in least) if (f > 1 && (worst == "" || least[f] > least[worst])) worst = f
       printf "least of the runs per frame, frames 2-484 (logo, title): at most %.1f ms" \
              " (frame %d, %d faults)\n", least[worst] / 1000, worst, faults[worst]
     }' "$out"/run[123].txt
