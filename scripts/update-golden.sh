#!/usr/bin/env bash
# Rewrites the golden replays of tests/golden (their traces and state dumps)
# from the current build, for a deliberate change of the game's behaviour
# (docs/headless-runner.md, "Golden replays"). Each replay runs with one
# and with four render threads, which must agree to the byte; the script
# says which replays changed and from which frame, and what is left to
# commit.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh default
KORVANTH_UPDATE_GOLDEN=1 build/tests/test_golden --gtest_filter='Replays/GoldenReplay.*' \
  --gtest_brief=1
du -ch --apparent-size tests/golden/*.trace tests/golden/*.state | tail -1
git status --short tests/golden
