#!/usr/bin/env bash
# A quit while the soundfont is being read: start-up begins reading it, the
# stand-in music holding MIDI files, and Escape during the read ends the
# game with status 0; the read is given up and its thread joined before the
# sound system closes. scripts/test.sh also runs this against the
# thread-sanitized game, where it must give no ThreadSanitizer report.
source "$(dirname "$0")/window_common.bash" "$@"
if ! ls /usr/share/sounds/sf2/*.sf2 >/dev/null 2>&1; then
  echo "skipped: no General MIDI soundfont is installed"
  exit 77
fi
# A device that takes the sound and plays it nowhere.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null

start_game
window="$(find_window)"
# The read shows as the soundfont open in the game; a quick machine may have
# read it before the first look.
reading=no
for _ in $(seq 1 200); do
  if ls -l "/proc/$game_pid/fd" 2>/dev/null | grep -q '\.sf2$'; then
    reading=yes
    break
  fi
  sleep 0.05
done
press_escape "$window"
wait_for_exit 60
echo "Escape pressed while the soundfont was being read: $reading; exit status $exit_status"
if [ "$exit_status" != 0 ]; then
  echo "FAIL: expected the game to end with 0"
  cat "$work/game.log"
  exit 1
fi
if grep -q "WARNING: ThreadSanitizer" "$work/game.log"; then
  echo "FAIL: ThreadSanitizer reported"
  cat "$work/game.log"
  exit 1
fi
