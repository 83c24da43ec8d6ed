#!/usr/bin/env bash
# Configures and builds one preset (default, debug, asan, tsan or fuzz;
# CMakePresets.json): all of it, or only the targets named after it
# (scripts/build.sh default korvanth make-standin-data).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
shift || true
jobs="${KORVANTH_JOBS:-$(nproc)}"
# Compiler results are cached by paths relative to the project, so that
# another clone of the same sources (a CI checkout, a second worktree) reuses
# them.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake --preset "$preset" >/dev/null
targets=()
if [ $# -gt 0 ]; then targets=(--target "$@"); fi
cmake --build --preset "$preset" -j "$jobs" "${targets[@]}"
