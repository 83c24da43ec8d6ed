#!/usr/bin/env bash
# Installs, builds and runs the game. With a game directory (one holding the
# game's Resource folder) the game runs there; without one it runs on
# stand-in data generated into build/standin, in a window unless that
# folder's display settings say otherwise. Settings and AppLog.txt go to the
# game's folder; no test touches build/standin. Only the game and the
# stand-in generator are built: the test command builds the rest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install.sh"
bash "$root/scripts/build.sh" default korvanth make-standin-data
dir="${1:-}"
if [ -z "$dir" ]; then
  dir="$root/build/standin"
  "$root/build/make-standin-data" "$dir"
  # Display settings: windowed (1), 32-bit colour, vertical sync, every
  # frame presented. Written once; the player's own stay.
  if [ ! -e "$dir/Data/cnf.dat" ]; then
    mkdir -p "$dir/Data"
    { printf '\001'; head -c 15 /dev/zero; } >"$dir/Data/cnf.dat"
  fi
fi
cd "$dir"
exec "$root/build/korvanth"
