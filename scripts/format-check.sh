#!/usr/bin/env bash
# Checks that every C++ source of the project is formatted as .clang-format says: runs
# clang-format --dry-run -Werror on each, names the files that differ and exits non-zero if any
# does. Build trees (build*/, out/, folders holding a CMakeCache.txt) and hidden folders are left
# out. CLANG_FORMAT names another clang-format program. To mend a file: clang-format -i <file>.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
clang_format=${CLANG_FORMAT:-clang-format}

if ! command -v "$clang_format" >/dev/null 2>&1; then
  echo "format-check.sh: $clang_format is not installed (Debian: apt-get install clang-format)" >&2
  exit 2
fi

cd "$root"
files=()
while IFS= read -r -d '' file; do
  dir=$(dirname "$file")
  skip=0
  while [ "$dir" != "." ]; do
    if [ -e "$dir/CMakeCache.txt" ]; then skip=1; break; fi
    dir=$(dirname "$dir")
  done
  [ "$skip" = 1 ] || files+=("${file#./}")
done < <(find . \( -path './build*' -o -path ./out -o -name '.?*' \) -prune -o -type f \
  \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.cxx' \) -print0 |
  sort -z)

differ=()
for file in "${files[@]}"; do
  if ! "$clang_format" --dry-run -Werror "$file" >/dev/null 2>&1; then
    differ+=("$file")
  fi
done

if [ ${#differ[@]} -ne 0 ]; then
  echo "format-check.sh: ${#differ[@]} of ${#files[@]} files differ from .clang-format:" >&2
  printf '  %s\n' "${differ[@]}" >&2
  exit 1
fi
echo "format-check.sh: all ${#files[@]} files are formatted"
