#!/usr/bin/env bash
# Installs the dev build into a scratch prefix and builds a small project against the package.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install build/dev --prefix "$prefix/install" > /dev/null
cmake -S tests/consumer -B "$prefix/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix/install" > /dev/null
cmake --build "$prefix/build" > /dev/null
"$prefix/build/consumer"
"$prefix/build/encode_expression" > /dev/null && echo "consumer: README example ok"
