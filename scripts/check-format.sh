#!/usr/bin/env bash
# Fails, naming the files, when a tracked C++ file is not formatted by the repo's .clang-format.
# Fix with: clang-format -i FILE
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format}
unformatted=()
while IFS= read -r -d '' file; do
  if ! "$format" --dry-run --Werror "$file" >/dev/null 2>&1; then unformatted+=("$file"); fi
done < <(git ls-files -z -- '*.cpp' '*.h')
if ((${#unformatted[@]})); then
  printf 'not formatted (clang-format -i FILE):\n' >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "format: every C++ file is formatted"
