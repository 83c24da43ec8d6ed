#!/usr/bin/env bash
# Installs, builds and runs every test: the suites on the normal and the
# sanitizer builds (window tests under Xvfb), the fuzz targets for a bounded
# time, and a short benchmark run. Stops at the first stage that fails and
# ends with a summary of every stage: passed, failed or not run, and its time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

stages=("install" "normal build" "sanitizer build" "thread sanitizer" "fuzz targets" "benchmarks")
declare -A outcome seconds
stage=""
stage_start=0

# Closes the stage that ran until now as passed and opens the next.
begin_stage() {
  end_stage passed
  stage="$1"
  stage_start=$SECONDS
  echo "== $stage"
}

end_stage() {
  [ -n "$stage" ] || return 0
  outcome[$stage]="$1"
  seconds[$stage]=$((SECONDS - stage_start))
  stage=""
}

summarise() {
  local status=$1 name
  if [ "$status" = 0 ]; then end_stage passed; else end_stage failed; fi
  echo "== summary"
  for name in "${stages[@]}"; do
    if [ -n "${outcome[$name]:-}" ]; then
      printf '  %-18s %-8s %5d s\n' "$name" "${outcome[$name]}" "${seconds[$name]}"
    else
      printf '  %-18s not run\n' "$name"
    fi
  done
  if [ "$status" = 0 ]; then echo "== all tests passed"; else echo "== FAILED"; fi
  exit "$status"
}
trap 'summarise $?' EXIT

begin_stage "install"
bash scripts/install.sh
jobs="${KORVANTH_JOBS:-$(nproc)}"
fuzz_seconds="${KORVANTH_FUZZ_SECONDS:-20}"

begin_stage "normal build"
bash scripts/build.sh default
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --preset default -j "$jobs" --timeout 600

begin_stage "sanitizer build"
bash scripts/build.sh asan
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
  ctest --preset asan -j "$jobs" -LE window --timeout 1200

begin_stage "thread sanitizer"
bash scripts/build.sh tsan
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/test_platform --gtest_filter='SoundStress.*:RenderThreads*:HeavyFrameThreads.*'

begin_stage "fuzz targets"
echo "(${fuzz_seconds}s each)"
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

begin_stage "benchmarks"
for b in build/bench/bench_*; do
  [ -x "$b" ] || continue
  "$b" --benchmark_min_time=0.05
done
