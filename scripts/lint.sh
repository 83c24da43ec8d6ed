#!/usr/bin/env bash
# Checks the sources against the house style. "format": every C++ file of
# src, tools, tests, bench and fuzz is as clang-format leaves it (seconds;
# scripts/test.sh runs it). "tidy": clang-tidy with .clang-tidy over every
# file the default build compiles (it configures that build for the compile
# commands; some 23 minutes of processor time). No argument runs both. Fails
# on any file out of format or any finding, and lists them.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${KORVANTH_JOBS:-$(nproc)}"

check_format() {
  local files
  mapfile -t files < <(find src tools tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
  if ! clang-format --dry-run -Werror "${files[@]}"; then
    echo "format: files differ from clang-format's; run clang-format -i on them"
    return 1
  fi
  echo "format: ${#files[@]} files as clang-format leaves them"
}

# run-clang-tidy repeats a header's findings for every file that includes
# it, in colour: the full output goes to build-logs/clang-tidy.log and each
# finding is listed once.
check_tidy() {
  local log=build-logs/clang-tidy.log findings status=0
  mkdir -p build-logs
  cmake --preset default >/dev/null
  run-clang-tidy -p build -j "$jobs" -quiet >"$log" 2>&1 || status=$?
  findings="$(sed -E 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '(^|: )(warning|error): ' | sort -u || true)"
  if [ "$status" -ne 0 ] || [ -n "$findings" ]; then
    echo "${findings:-clang-tidy failed without a finding}"
    echo "tidy: failed; the whole output is in $log"
    return 1
  fi
  echo "tidy: no findings ($(grep -c '^clang-tidy' "$log") files)"
}

case "${1:-all}" in
  format) check_format ;;
  tidy) check_tidy ;;
  all)
    status=0
    check_format || status=1
    check_tidy || status=1
    exit "$status"
    ;;
  *)
    echo "usage: scripts/lint.sh [format|tidy|all]" >&2
    exit 2
    ;;
esac
