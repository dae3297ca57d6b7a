#!/usr/bin/env bash
# Installs the dev build into a scratch prefix, builds a small project and README's examples against
# the package with g++ and with clang++, and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install build/dev --prefix "$prefix/install" > /dev/null
for compiler in g++ clang++; do
  build="$prefix/build-$compiler"
  cmake -S tests/consumer -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" \
    -DCMAKE_PREFIX_PATH="$prefix/install" > /dev/null
  cmake --build "$build" > /dev/null
  "$build/consumer"
  for source in examples/*.cpp; do
    "$build/$(basename "$source" .cpp)" > /dev/null
  done
  echo "consumer: README's examples ok with $compiler"
done
