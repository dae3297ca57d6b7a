#!/usr/bin/env bash
# Installs the dependencies, builds under the dev (clang, libFuzzer targets included), asan and
# release-tests (g++) presets, runs every test in each, runs the tests that use threads under
# ThreadSanitizer (clang), and builds a consumer project against the installed package with each
# compiler: every library, test program, corpus replayer, example and the benchmark program (built
# by dev and release-tests, not run) is compiled by both, so that a break of either fails here.
#
# The build jobs come from CMAKE_BUILD_PARALLEL_LEVEL and the tests run at a time from
# CTEST_PARALLEL_LEVEL, 8 each when unset (the presets' own), so that a small or shared machine
# can run it with fewer; the ThreadSanitizer tests run one at a time whatever they say.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-8}
tests=${CTEST_PARALLEL_LEVEL:-8}
scripts/install-deps.sh
scripts/check-format.sh
scripts/check-readme.sh
for preset in dev asan release-tests; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$tests"
done
# ThreadSanitizer builds only the test programs that use threads, and runs their `threads` label.
cmake --preset tsan
cmake --build --preset tsan -j "$jobs"
env -u CTEST_PARALLEL_LEVEL ctest --preset tsan
scripts/consumer-test.sh
