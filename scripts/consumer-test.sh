#!/usr/bin/env bash
# Installs the dev build into a scratch prefix, builds a small project and README's examples against
# the package, and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install build/dev --prefix "$prefix/install" > /dev/null
cmake -S tests/consumer -B "$prefix/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix/install" > /dev/null
cmake --build "$prefix/build" > /dev/null
"$prefix/build/consumer"
for source in examples/*.cpp; do
  "$prefix/build/$(basename "$source" .cpp)" > /dev/null
done
echo "consumer: README's examples ok"
