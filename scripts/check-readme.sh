#!/usr/bin/env bash
# Checks that every C++ block README shows is, line for line, a program in examples/ that the
# tests build and run: each block follows its example marker and matches the marked file.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
unmarked=$(awk '/^```cpp$/ && previous !~ /^<!-- example: .* -->$/ { print NR } { previous = $0 }' README.md)
for line in $unmarked; do
  echo "README line $line shows C++ that is not an example: make it a program in examples/ and mark it"
  status=1
done
for file in $(sed -n 's/^<!-- example: \(.*\) -->$/\1/p' README.md); do
  if [ ! -f "$file" ]; then
    echo "README shows $file, which does not exist"
    status=1
    continue
  fi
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
