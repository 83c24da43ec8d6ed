#!/usr/bin/env bash
# Installs, builds and runs every test: the suites on the normal and the
# sanitizer builds (window tests under Xvfb), the fuzz targets for a bounded
# time, and a short benchmark run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/install.sh
jobs="${KORVANTH_JOBS:-$(nproc)}"
fuzz_seconds="${KORVANTH_FUZZ_SECONDS:-20}"

echo "== normal build"
bash scripts/build.sh default
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --preset default -j "$jobs" --timeout 600

echo "== sanitizer build"
bash scripts/build.sh asan
ASAN_OPTIONS=detect_leaks=1 ctest --preset asan -j "$jobs" -LE window --timeout 1200

echo "== thread sanitizer: the sound stress test and the renderer's threads"
bash scripts/build.sh tsan
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/test_platform --gtest_filter='SoundStress.*:RenderThreads*:HeavyFrameThreads.*'

echo "== fuzz targets (${fuzz_seconds}s each)"
bash scripts/build.sh fuzz
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"
  work="build-fuzz/corpus-run/$name"
  mkdir -p "$work"
  seeds=()
  if [ -d "fuzz/corpus/$name" ]; then seeds+=("fuzz/corpus/$name"); fi
  "$target" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 "$work" "${seeds[@]}" 2>&1 | tail -n 3
done

echo "== benchmarks (short)"
for b in build/bench/bench_*; do
  [ -x "$b" ] || continue
  "$b" --benchmark_min_time=0.05
done
echo "== all tests passed"
