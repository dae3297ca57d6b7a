#!/usr/bin/env bash
# Installs the dependencies, builds in release and runs the benchmark program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
build/release/bench/binkit_bench "$@"
