#!/usr/bin/env bash
# Fails, listing the files, when any C or C++ file of the repository differs from what the root
# .clang-format makes of it. Fix with: git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -eu
cd "$(dirname "${BASH_SOURCE[0]}")/.."
command -v clang-format >/dev/null || {
  [ "$(id -u)" = 0 ] || { echo "clang-format is missing; run as root to install it" >&2; exit 1; }
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang-format >/dev/null
}
bad=()
while IFS= read -r -d '' file; do
  clang-format --style=file "$file" | cmp -s - "$file" || bad+=("$file")
done < <(git ls-files -z '*.c' '*.cpp' '*.h' '*.hpp')
if [ ${#bad[@]} -gt 0 ]; then
  echo "not formatted with the root .clang-format (${#bad[@]} files):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "format: every C and C++ file matches .clang-format"
