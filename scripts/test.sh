#!/usr/bin/env bash
# Installs the dependencies, builds under the dev (clang, libFuzzer targets included), asan and
# release-tests (g++) presets, runs every test in each, runs the tests that use threads under
# ThreadSanitizer (clang), and builds a consumer project against the installed package with each
# compiler: every library, test program, corpus replayer, example and the benchmark program (built
# by dev and release-tests, not run) is compiled by both, so that a break of either fails here.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-format.sh
scripts/check-readme.sh
for preset in dev asan release-tests; do
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
# ThreadSanitizer builds only the test programs that use threads, and runs their `threads` label.
cmake --preset tsan
cmake --build --preset tsan
ctest --preset tsan
scripts/consumer-test.sh
