#!/usr/bin/env bash
# Installs, builds and runs every test: the format check and the suites on
# the normal build (the window tests under Xvfb), the suites on the
# sanitizer build (AddressSanitizer and UndefinedBehaviorSanitizer, without
# the window tests), the threaded kit tests under ThreadSanitizer, the fuzz
# targets for a bounded time, and a short benchmark run. Each stage's whole
# output goes to build-logs/; the terminal shows each stage's result and, on
# a failure, what failed and where its log is; a long stage prints its
# progress (the build's step, the suites' count) every 15 s. Stops at the
# first stage that fails and ends with a summary of every stage: passed,
# failed or not run, and its time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

stages=("install" "normal build" "sanitizer build" "thread sanitizer" "fuzz targets" "benchmarks")
declare -A outcome seconds
stage=""
stage_start=0
logs="$root/build-logs"
mkdir -p "$logs"

# The log file of a stage: build-logs/normal-build.log and so on.
log_of() { echo "$logs/${1// /-}.log"; }

# How far a stage has come, from its log: the package apt is fetching,
# unpacking or setting up, the build's step ([212/437]), the suites' count
# (345/1120 Test #871: ...) or the fuzz target started last.
progress_of() {
  grep -aE '^(Get:[0-9]+|Unpacking|Setting up) |^\[[0-9]+/[0-9]+\] |^ *[0-9]+/[0-9]+ Test +#|^-- fuzz_|^\[ RUN +\]' "$1" |
    tail -n 1 | sed -E 's/^ +//' | cut -c 1-100
}

# While a stage's command runs, it shows that it moves: every 15 s, its
# progress when that changed since the last line (or since the command
# started, so that nothing done before it is named again). It waits by a
# read that never gets a line, so that it has no child left behind when it
# is stopped.
show_progress() {
  local log="$1" last="$2" now tick
  exec {tick}<> <(:)
  while ! read -r -t 15 -u "$tick"; do
    now="$(progress_of "$log" || true)"
    if [ -n "$now" ] && [ "$now" != "$last" ]; then
      echo "  ... $now"
      last="$now"
    fi
  done
}
progress_pid=""

start_progress() {
  local log
  log="$(log_of "$stage")"
  show_progress "$log" "$(progress_of "$log" || true)" &
  progress_pid=$!
}

# Stopped, and waited for, before a stage prints a result: no progress line
# can follow the line that says what passed.
stop_progress() {
  if [ -n "$progress_pid" ]; then
    kill "$progress_pid" 2>/dev/null || true
    wait "$progress_pid" 2>/dev/null || true
    progress_pid=""
  fi
}

# Closes the stage that ran until now as passed and opens the next.
begin_stage() {
  end_stage passed
  stage="$1"
  stage_start=$SECONDS
  : >"$(log_of "$stage")"
  echo "== $stage (log: build-logs/$(basename "$(log_of "$stage")"))"
}

end_stage() {
  stop_progress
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

# Runs a command with its output appended to the stage's log and its
# progress shown; on a failure shows the end of that log.
quietly() {
  local log status=0
  log="$(log_of "$stage")"
  start_progress
  "$@" >>"$log" 2>&1 || status=$?
  stop_progress
  if [ "$status" -ne 0 ]; then
    echo "  failed: $*"
    echo "  last lines of $log:"
    tail -n 30 "$log" | sed 's/^/    /'
    return 1
  fi
}

# Runs ctest with the given arguments into the stage's log; shows its
# summary, or the tests that failed and where to read why.
suites() {
  local log build="$1" status=0
  shift
  log="$(log_of "$stage")"
  start_progress
  "$@" >>"$log" 2>&1 || status=$?
  stop_progress
  if [ "$status" -eq 0 ]; then
    grep -E "tests passed|Total Test time" "$log" | sed 's/^/  /'
    return 0
  fi
  sed -n '/tests passed, /,$p' "$log" | sed 's/^/  /'
  echo "  each failed test's output is in $log"
  echo "  (and all of them in $build/Testing/Temporary/LastTest.log); run one again with"
  echo "  ctest --test-dir $build -R 'NAME' --output-on-failure"
  return 1
}

begin_stage "install"
quietly bash scripts/install.sh
jobs="${KORVANTH_JOBS:-$(nproc)}"
fuzz_seconds="${KORVANTH_FUZZ_SECONDS:-20}"

begin_stage "normal build"
quietly bash scripts/lint.sh format
grep -E "^format: " "$(log_of "$stage")" | sed 's/^/  /'
quietly bash scripts/build.sh default
suites build xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --preset default -j "$jobs" --timeout 600

begin_stage "sanitizer build"
quietly bash scripts/build.sh asan
suites build-asan env ASAN_OPTIONS=detect_leaks=1 \
  LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
  ctest --preset asan -j "$jobs" -LE window --timeout 1200

begin_stage "thread sanitizer"
quietly bash scripts/build.sh tsan
quietly env TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/test_platform \
  --gtest_filter='SoundStress.*:RenderThreads*:*Midi*:*Music*:*Soundfont*'
quietly env TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/test_battle_scene \
  --gtest_filter='HeavyFrameThreads.*'
grep -E "^\[  PASSED  \]" "$(log_of "$stage")" | sed 's/^/  /'
quietly xvfb-run -a -s "-screen 0 1280x1024x24" bash tests/window/quit_during_soundfont_load.sh \
  "$root/build-tsan/korvanth" "$root/build-tsan/make-standin-data"
grep -E "^Escape pressed" "$(log_of "$stage")" | sed 's/^/  /'

# One fuzz target for its bounded time, on its seeds, with its output in a
# log of its own; its start goes to the stage's log for the progress line,
# and a failure leaves NAME.failed beside the log.
fuzz_target() {
  local target="$1" name work seeds=()
  name="$(basename "$target")"
  work="build-fuzz/corpus-run/$name"
  mkdir -p "$work"
  rm -f "$work.failed"
  if [ -d "fuzz/corpus/$name" ]; then seeds+=("fuzz/corpus/$name"); fi
  echo "-- $name" >>"$stage_log"
  "$target" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 "$work" "${seeds[@]}" >"$work.log" 2>&1 || touch "$work.failed"
}

# The fuzz targets, KORVANTH_JOBS at a time, each for its whole time; then
# each one's line (or its failure) in order, its output added to the
# stage's log.
fuzz_targets() {
  local targets=() target name work runs failed=0
  for target in build-fuzz/fuzz/fuzz_*; do
    if [ -f "$target" ] && [ -x "$target" ]; then targets+=("$target"); fi
  done
  [ ${#targets[@]} -gt 0 ] || return 0
  export -f fuzz_target
  export fuzz_seconds stage_log
  start_progress
  printf '%s\0' "${targets[@]}" | xargs -0 -r -n 1 -P "$jobs" bash -c 'fuzz_target "$1"' fuzz || true
  stop_progress
  for target in "${targets[@]}"; do
    name="$(basename "$target")"
    work="build-fuzz/corpus-run/$name"
    { echo "== $name"; cat "$work.log"; } >>"$stage_log"
    if [ -e "$work.failed" ]; then
      echo "  failed: $name (its output: $work.log)"
      tail -n 30 "$work.log" | sed 's/^/    /'
      failed=1
      continue
    fi
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work.log" | grep -o '[0-9]*$' || true)"
    printf '  %-28s %10s inputs in %s s, nothing found\n' "$name" "${runs:-?}" "$fuzz_seconds"
  done
  return "$failed"
}

begin_stage "fuzz targets"
quietly bash scripts/build.sh fuzz
stage_log="$(log_of "$stage")"
fuzz_targets

begin_stage "benchmarks"
echo "  (the benchmarks' warning \"Library was built as DEBUG\" is about Debian's"
echo "  Google Benchmark package, not about this build, which is optimised)"
for b in build/bench/bench_*; do
  [ -x "$b" ] || continue
  quietly "$b" --benchmark_min_time=0.05 --benchmark_color=false
  echo "  $(basename "$b") ran"
done
