#!/usr/bin/env bash
# With no display to open a window on, the game ends at once with a non-zero
# status and one line that names the cause and the variable to set.
set -euo pipefail
korvanth="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Data"
# Every settings file present, so the one line is the only one.
{ printf '\001'; head -c 15 /dev/zero; } >"$work/Data/cnf.dat"
head -c 44 /dev/zero >"$work/Data/config.sav"
head -c 80 /dev/zero >"$work/Data/key.inf"

status=0
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 \
  timeout 20 "$korvanth") >"$work/out.txt" 2>&1 || status=$?
echo "exit status: $status"
echo "output:"
cat "$work/out.txt"
if [ "$status" = 0 ] || [ "$status" = 124 ]; then
  echo "FAIL: expected the game to end at once with a non-zero status"
  exit 1
fi
if [ "$(wc -l <"$work/out.txt")" != 1 ] || ! grep -q 'DISPLAY' "$work/out.txt"; then
  echo "FAIL: expected one line naming DISPLAY"
  exit 1
fi
