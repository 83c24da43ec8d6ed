#!/usr/bin/env bash
# Formats with clang-format every C++ file (.cpp, .h) of the checkout that
# differs from the last commit, staged or not, and every new one git does not
# ignore; a deleted file is left out. Runs from any folder of the checkout;
# with no such file it does nothing. scripts/lint.sh format checks them all.
set -euo pipefail
cd "$(dirname "$0")/.."
files=()
while IFS= read -r -d '' file; do
  if [ -f "$file" ]; then files+=("$file"); fi
done < <(
  git diff -z --name-only --diff-filter=d HEAD -- '*.cpp' '*.h'
  git ls-files -z --others --exclude-standard -- '*.cpp' '*.h'
)
if [ ${#files[@]} -eq 0 ]; then
  echo "format: no changed C++ file"
  exit 0
fi
clang-format -i "${files[@]}"
printf 'format: %s\n' "${files[@]}"
