#!/usr/bin/env bash
# Checks that every example README shows is, line for line, the program in examples/ that the
# tests build and run.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
for file in $(sed -n 's/^<!-- example: \(.*\) -->$/\1/p' README.md); do
  shown=$(awk -v marker="<!-- example: $file -->" '
    $0 == marker { inside = 1; next }
    inside && /^```cpp$/ { copying = 1; next }
    copying && /^```$/ { exit }
    copying { print }' README.md)
  if [ "$shown" != "$(cat "$file")" ]; then
    echo "README shows a different $file: copy the file into README again"
    status=1
  fi
done
[ $status -eq 0 ] && echo "readme: every example matches its program"
exit $status
