#!/usr/bin/env bash
# Installs the dependencies, builds in release and runs the benchmark program: every row five
# times, medians reported, except the rows over the large syntax tree, which run once, together,
# in interleaved rounds (bench/paired_rounds.h; BINKIT_BENCH_ROUNDS sets their number). Arguments
# go to the program after these defaults and override them, e.g.
#   scripts/bench.sh --benchmark_filter=astcodec
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
build/release/bench/binkit_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
