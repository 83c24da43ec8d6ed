#!/usr/bin/env bash
# Installs, builds and runs the game. With a game directory (one holding the
# game's Resource folder) the game runs there; without one it runs on
# stand-in data generated into build/standin.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install.sh"
bash "$root/scripts/build.sh" default
dir="${1:-}"
if [ -z "$dir" ]; then
  dir="$root/build/standin"
  if [ -x "$root/build/make-standin-data" ]; then
    "$root/build/make-standin-data" "$dir"
  fi
  mkdir -p "$dir"
fi
cd "$dir"
exec "$root/build/korvanth"
